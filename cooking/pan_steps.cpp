/*
 * Moves bowls and spoons through their work at the pan, as the table rows say. Drag frames come in
 * through pourFrame and stirFrame, which ask overPan whether the utensil has reached the pan. A
 * bowl then pours: its Drag is destroyed and the remaining steps run as delayed tweens. A spoon
 * stirs over many frames, with PanMemory carrying its state from one to the next, until the clip
 * of "Mixing_layer" shows the row's finish frame. Both paths end in partical.
 */
#include "cooking/pan_steps.h"

#include <algorithm>
#include <functional>

#include "cooking/boiling_br.h"
#include "cooking/variants.h"
#include "navigation/game_manager1.h"
#include "navigation/lookup.h"
#include "platform/core/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/media/audio_source.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/sprite_base.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/sprites/toolkit_sprite.h"
#include "platform/tween/tweens.h"
#include "presentation/tutorial_hand.h"

namespace game {

namespace {

using engine::Vec3;

// clang-format off
constexpr PourRow kMixingPours[] = {
  // bowl           tilt  emitter    sound      content   layer           scale     extra                 group aloo
  {"oil",           60, "oil_par", "add_oil", nullptr,  "oil_layer",    1.051057f, PourExtra::Bubbles,  "2",  nullptr},
  {"oni_bowl",      60, "oni_par", "add",     "onion",  "oni_layer",    1.05106f,  PourExtra::FryLater, "3",  nullptr},
  {"mirch_bowl",    50, "mir_par", "add",     "mirch",  "mir_layer",    1.05106f,  PourExtra::None,     "4",  nullptr},
  {"curry_bowl",    50, "cur_par", "add",     "curry",  "curry_layer",  0.46f,     PourExtra::None,     "5",  nullptr},
  {"ginger_bowl",   50, "gin_par", "add",     "ginger", "ginger_layer", 0.46f,     PourExtra::None,     "6",  nullptr},
  {"clov_bowl",     60, "cl_par",  "add",     "clove",  "clove_layer",  0.41f,     PourExtra::None,     "8",  "7"},
  {"potato_bowl",   60, "po_par",  "add",     "potato", "potato_layer", 0.48f,     PourExtra::None,     "8",  nullptr},
  {"salt",          80, "sal_par", "add",     nullptr,  "salt_layer",   1,         PourExtra::None,     "9",  nullptr},
  {"tomato_bowl",   60, "to_par",  "add",     "tomato", "tomato_layer", 1,         PourExtra::None,     "10", "11"},
  {"chicken_bowl",  60, "ch_par",  "add",     "chicken","chiken_layer", 1,         PourExtra::None,     "11", nullptr},
};

constexpr PourRow kBoilingPours[] = {
  {"water",         60, "water_par", "add_oil", nullptr,  "water_layer", 0.6385945f, PourExtra::Bubbles,  "2",  nullptr},
  {"rice_bowl",     60, "rice_par",  "add",     "rice",   "rice_layer",  0.8513586f, PourExtra::FryLater, "3",  nullptr},
  {"leaf_bowl",     50, "leaf_par",  "add",     "leaf",   "leaf_layer",  1,          PourExtra::LeafRice, "4",  nullptr},
  {"long_bowl",     50, "long_par",  "add",     "long",   "long_layer",  1,          PourExtra::None,     "5",  nullptr},
  {"sofe_bowl",     50, "sofe_par",  "add",     "sofe",   "sofe_layer",  1,          PourExtra::None,     "6",  nullptr},
  {"black_bowl",    60, "black_par", "add",     "black",  "black_layer", 1,          PourExtra::None,     "9",  nullptr},
  {"mixer_bowl",    60, "mixer_par", "add",     "mixer",  "mixer_layer", 0.91f,      PourExtra::None,     "11", nullptr},
};

constexpr const char* kMixingFades[] = {"oil_layer",    "oni_layer",    "tomato_layer", "mir_layer",  "curry_layer",
                                        "ginger_layer", "clove_layer",  "potato_layer", "salt_layer", "chiken_layer"};
constexpr const char* kBoilingFades[] = {"water_layer", "rice_layer",  "mixer_layer", "long_layer", "sofe_layer",
                                         "leaf_layer",  "black_layer", "clove_layer", "salt_layer", "chiken_layer"};
// clang-format on

const StirRow kMixingStir{"Spoon", "mix88", "9", "30", 0.8117157f, kMixingFades};
const StirRow kBoilingStir{"Spoon2", "6", "12", "30", 1, kBoilingFades};

// Timings of a pour, in seconds from the frame the bowl reached the pan.
constexpr double kPopAt = 0.1, kTiltAt = 0.3, kToMarkFor = 0.4, kAddSoundAt = 0.5;
constexpr double kEmptyAt = 1, kEmptyFor = 2, kGrowAt = 1.5, kGrowFor = 2;
constexpr double kUprightAt = 3.5, kLeaveAt = 3.7, kLeaveFor = 1, kFryAt = 3, kLeafShrinkFor = 2;
constexpr float kExitX = 8;

// The end of stirring and the spoon on its line.
constexpr double kRiseAt = 0.3, kRiseFor = 1, kSpoonLeaveAt = 0.5, kSpoonLeaveFor = 1, kStirFor = 0.5;
constexpr float kExitY = 2, kSpoonTilt = 24;
constexpr float kLineMinX = 0.04f, kLineMaxX = 0.95f, kLineLow = -0.13f, kLineHigh = -0.14f;

// Who looks things up, by name: the steps that run after a Drag has gone
// still name it in their warnings.
struct Asker : Caller {
  using Caller::Caller;

  // Null means that either the object or the component is missing, so callers test one pointer for
  // both.
  template <class T>
  T* part(std::string_view name, const char* typeName) const {
    engine::Object* o = find(name);
    if (!o) return nullptr;
    T* t = o->get<T>();
    if (!t) warn("\"" + std::string(name) + "\" has no " + typeName);
    return t;
  }
  engine::Tweens& tweens() const { return *engine->system<engine::Tweens>(); }
};

Asker askerOf(engine::Behaviour& drag) { return Asker(drag); }

// Lookups of the drag frames and the release warn once per name, as they repeat every frame.
struct OnceAsker {
  Asker asker;
  PanMemory& memory;

  // True only when the key is new to the set, which lives in the Drag's PanMemory. A missing
  // object is noted as "fry" and a missing component as "fry/AudioSource", so the one warning does
  // not silence the other.
  bool firstTime(const std::string& key) const { return memory.warned.insert(key).second; }
  engine::Object* find(std::string_view name) const {
    engine::Object* o = asker.engine->find(name);
    if (!o && firstTime(std::string(name)))
      asker.warn("no object \"" + std::string(name) + "\" in the scene");
    return o;
  }
  template <class T>
  T* part(std::string_view name, const char* typeName) const {
    engine::Object* o = find(name);
    if (!o) return nullptr;
    T* t = o->get<T>();
    if (!t && firstTime(std::string(name) + "/" + typeName))
      asker.warn("\"" + std::string(name) + "\" has no " + typeName);
    return t;
  }
};

// Later steps belong to the utensil's object: its Drag is gone by then.
void later(engine::Object& holder, double seconds, std::function<void()> step) {
  // The delay counts from this call, not from the step queued before it, so the order of steps
  // follows from their times alone.
  holder.engine()
      .system<engine::Tweens>()
      ->wait(holder, static_cast<float>(seconds))
      .onComplete(std::move(step));
}

// The clov_bowl row, for example, starts group "7" for a variant with potato and "8" otherwise; a
// row without an alooGroup starts its group whatever the variant.
const char* groupOf(const PourRow& row) {
  if (row.alooGroup && chosenWithPotato()) return row.alooGroup;
  return row.group;
}

void runExtra(const Asker& a, engine::Object& bowl, const PourRow& row) {
  switch (row.extra) {
    case PourExtra::None:
      break;
    case PourExtra::Bubbles:
      playBurst(a, "bul");
      break;
    case PourExtra::FryLater:
      later(bowl, kFryAt, [a] { playSound(a, "fry"); });
      break;
    case PourExtra::LeafRice: {
      // The water shrinks from the start of the pour, also when no boiling_br is found; only the
      // change of the rice's sprite needs the station.
      if (engine::Object* water = a.find("water_layer")) a.tweens().scale(*water, {0, 0, 0}, kLeafShrinkFor);
      auto* station = a.engine->findComponent<boiling_br>();
      if (!station) {
        a.warn("no boiling_br in the scene");
        break;
      }
      if (auto* rice = a.part<engine::SpriteRenderer>("rice_layer", "SpriteRenderer"))
        rice->sprite = station->boiling_rice;
      break;
    }
  }
}

// Queues the whole pour in the frame the bowl reaches the pan. With t = 0 there, the bowl tilts at
// 0.3 s, its content shrinks from 1 to 3 s, the layer grows from 1.5 to 3.5 s, the bowl turns
// upright at 3.5 s and slides off towards x = 8 from 3.7 to 4.7 s. The times overlap on purpose of
// the picture, so a change to one constant has to be checked against the others.
void pour(engine::Behaviour& drag, const PourRow& row) {
  Asker a = askerOf(drag);
  engine::Object& bowl = drag.object();
  engine::Tweens& tw = a.tweens();
  a.engine->log().info("in pan");
  markGestureDone(a.engine->prefs(), "Pour");
  // Ends the dragging, so the pointer no longer moves the bowl against the tweens below. The
  // delayed steps therefore capture a, a copy, and never the Drag.
  drag.engine().destroy(drag);
  tw.rotate(bowl, {0, 0, row.tilt}, 0).delay(kTiltAt);
  if (engine::Object* mark = a.find("E")) tw.move(bowl, mark->position(), kToMarkFor);
  later(bowl, kPopAt, [a] { playSound(a, "pop"); });
  playBurst(a, row.emitter);
  std::string sound = row.sound;
  later(bowl, kAddSoundAt, [a, sound] { playSound(a, sound); });
  if (row.content)
    if (engine::Object* content = a.find(row.content))
      tw.scale(*content, {0, 0, 0}, kEmptyFor).delay(kEmptyAt);
  engine::Object* layer = a.find(row.layer);
  if (layer)
    tw.scale(*layer, {row.scale, row.scale, 0}, kGrowFor).delay(kGrowAt).onComplete([a] {
      partical(*a.engine, a.who, a.holder);
    });
  else  // the step still ends when the layer would have grown
    later(bowl, kGrowAt + kGrowFor, [a] { partical(*a.engine, a.who, a.holder); });
  runExtra(a, bowl, row);
  tw.rotate(bowl, {0, 0, 0}, 0).delay(kUprightAt);
  tw.moveAxis(bowl, 0, kExitX, kLeaveFor).delay(kLeaveAt);
  // The group starts in the first frame of the pour, not after the layer has grown; a wait for
  // that has to lie in the group itself.
  tw.startGroup(groupOf(row));
}

// Every stirring frame asks for the same scale tween; one already running
// on the object goes on, so a long stir keeps one tween for each object. (A
// new tween moves only from the frame after it was begun: replacing it on
// every held frame would never let it move.)
void stirScale(const OnceAsker& a, engine::Object& o, Vec3 to) {
  engine::Tweens& tw = a.asker.tweens();
  auto& running = a.memory.stirTweens[&o];
  // An object met for the first time gets a fresh entry with the id 0. Once a tween has ended, the
  // next stirring frame begins another to the same size.
  if (!tw.isRunning(running)) running = tw.scale(o, to, kStirFor).id();
}

// Ends the stirring for good: the clip and the frying sound stop, the spoon loses its Drag and
// leaves by tweens, and both groups of the row start at once, before the spoon is gone.
void finishStirring(engine::Behaviour& drag, const StirRow& row, engine::SpriteAnimator* animator) {
  Asker a = askerOf(drag);
  engine::Object& spoon = drag.object();
  engine::Tweens& tw = a.tweens();
  if (animator) animator->stop();
  markGestureDone(a.engine->prefs(), "Stir");
  drag.engine().destroy(drag);
  tw.moveAxis(spoon, 1, kExitY, kRiseFor).delay(kRiseAt);
  // The completion hangs on the sideways move because it ends last, at 0.5 + 1 = 1.5 s, while the
  // rise ends at 0.3 + 1 = 1.3 s.
  tw.moveAxis(spoon, 0, kExitX, kSpoonLeaveFor).delay(kSpoonLeaveAt).onComplete([a] {
    partical(*a.engine, a.who, a.holder);
  });
  playBurst(a, "b");
  if (auto* fry = a.part<engine::AudioSource>("fry", "AudioSource")) fry->stop();
  tw.startGroup(row.firstGroup);
  tw.startGroup(row.secondGroup);
}

}  // namespace

std::span<const PourRow> mixingPours() { return kMixingPours; }
std::span<const PourRow> boilingPours() { return kBoilingPours; }
const StirRow& mixingStir() { return kMixingStir; }
const StirRow& boilingStir() { return kBoilingStir; }

// Searches the mixing rows, then the boiling rows, for the exact name. The pointer leads into a
// constant table and stays valid for the whole run.
const PourRow* pourRowFor(std::string_view bowl) {
  for (std::span<const PourRow> rows : {mixingPours(), boilingPours()})
    for (const PourRow& row : rows)
      if (bowl == row.bowl) return &row;
  return nullptr;
}

const StirRow* stirRowFor(std::string_view spoon) {
  for (const StirRow* row : {&kMixingStir, &kBoilingStir})
    if (spoon == row->spoon) return row;
  return nullptr;
}

bool overPan(engine::Behaviour& drag, engine::Vec2 point, PanMemory& memory) {
  OnceAsker a{askerOf(drag), memory};
  engine::Object* pan = a.find("pan");
  if (!pan) return false;
  // A pan that yields no box counts as not reached, just like a missing pan, so nothing pours or
  // stirs there.
  auto box = engine::spriteBounds(*pan);
  return box && box->contains(point);
}

void pourFrame(engine::Behaviour& drag, const PourRow& row, PanMemory& memory) {
  // The bowl's own position decides, not the pointer's, so this has to run after the bowl has been
  // moved for the frame.
  Vec3 p = drag.object().position();
  if (overPan(drag, {p.x, p.y}, memory)) pour(drag, row);
}

void stirFrame(engine::Behaviour& drag, const StirRow& row, Vec3& pos2, PanMemory& memory) {
  engine::Object& spoon = drag.object();
  Vec3 p = spoon.position();
  // The spoon is held to its line before the pan is tested, so the test sees the corrected point:
  // a pointer at x = 1.2 leaves the spoon at 0.95.
  p.x = std::clamp(p.x, kLineMinX, kLineMaxX);
  if (p.y < kLineLow)
    p.y = kLineLow;
  else if (p.y > kLineHigh)
    p.y = kLineHigh;
  spoon.setPosition(p);
  // Off the pan the frame ends here, and pos2 keeps the last place where the spoon was over it.
  if (!overPan(drag, {p.x, p.y}, memory)) return;

  OnceAsker a{askerOf(drag), memory};
  a.asker.engine->log().info("in bowl");
  pos2 = spoon.position();
  memory.stirred = true;
  if (auto* fry = a.part<engine::AudioSource>("fry", "AudioSource"))
    if (!fry->isPlaying()) fry->play();
  spoon.setEuler({0, 0, kSpoonTilt});

  engine::Object* mix = a.find("Mixing_layer");
  auto* sprite = mix ? a.part<engine::ToolkitSprite>("Mixing_layer", "ToolkitSprite") : nullptr;
  auto* animator = mix ? a.part<engine::SpriteAnimator>("Mixing_layer", "SpriteAnimator") : nullptr;
  // Tested before the scaling and the clip are driven on, so the finishing frame begins no new
  // stir tweens. It is noticed only in a drag frame with the spoon over the pan, and needs the
  // ToolkitSprite to be there.
  if (sprite && sprite->frameName() == row.finishFrame) {
    finishStirring(drag, row, animator);
    return;
  }
  if (mix) stirScale(a, *mix, {row.stirScale, row.stirScale, 0});
  if (animator) {
    animator->play();
    // Lifts the pause that releaseSpoon set when the spoon was let go.
    animator->resume();
  }
  for (const char* name : row.fading)
    if (engine::Object* layer = a.find(name)) stirScale(a, *layer, {0, 0, 0});
}

// Letting go pauses the clip but leaves the running scale tweens alone; they still reach their
// end.
void releaseSpoon(engine::Behaviour& drag, Vec3 pos, Vec3 pos2, PanMemory& memory) {
  OnceAsker a{askerOf(drag), memory};
  if (a.find("Mixing_layer"))
    if (auto* animator = a.part<engine::SpriteAnimator>("Mixing_layer", "SpriteAnimator")) animator->pause();
  // Until it has stirred there is no pos2 to go to.
  drag.object().setPosition(memory.stirred ? pos2 : pos);
}

void partical(engine::Engine& engine, std::string_view who, std::string_view holder) {
  // Works from names and the engine alone, since by the time the delayed steps call it the Drag is
  // gone.
  Caller a{engine, std::string(who), std::string(holder)};
  playSound(a, "done");
  playBurst(a, "pik");
  engine::vibrate(engine, engine::Haptic::Pour);
}

}  // namespace game
