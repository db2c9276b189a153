/*
 * Turns taps on plate, juice and sauce cards into pictures on named scene objects. Each choice
 * sets its flag, moves its marker and either swaps the picture at once (plate) or sends the vessel
 * away and leaves the rest to a timed sequence (ju, su); update watches the flags k, l and m.
 * Locks take a separate path: videoad remembers the selected lock, a grant for one that can be
 * opened queues in houseVideo, and OnRewardGranted or OnRewardRefused then sets the buttons.
 */
#include "cooking/toping_br.h"

#include <string>
#include <string_view>

#include "cooking/auto_scroll.h"
#include "cooking/variants.h"
#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "navigation/lookup.h"
#include "navigation/scene_change.h"
#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/scroll_view.h"
#include "presentation/tutorial_hand.h"

namespace game {

namespace {

// Where the vessels wait off screen while they are refilled, and where they rest.
constexpr float kGlassAwayY = -5.12f, kBowlAwayX = -10;
constexpr engine::Vec3 kGlassRest{1.53f, -1.25f, 0}, kBowlRest{-3.45f, -1.59f, 0};
// The sparkle does not wait for the slide to end: ju bursts 0.5 s into these 0.6, su 0.4 s in.
constexpr float kSlideSeconds = 0.6f;
constexpr int kVideoSeconds = 3;  // the house video's countdown

engine::Button* buttonOn(engine::Object* o) { return o ? o->get<engine::Button>() : nullptr; }

}  // namespace

// highlight compares a button's operation with these names as literals, so renaming an operation
// means changing the string passed there too.
void toping_br::describe(engine::TypeBuilder<toping_br>& t) {
  t.op("Plate_change", &toping_br::Plate_change)
      .op("juice_change", &toping_br::juice_change)
      .op("sauce_change", &toping_br::sauce_change)
      .op("scoral", &toping_br::scoral)
      .op("next", &toping_br::next)
      .sequence("next", &toping_br::nextSequence)
      .op("home", &toping_br::home)
      .op("videoad", &toping_br::videoad);
}

void toping_br::fields(engine::FieldVisitor& v) {
  v("Plates", Plates);
  v("Juice", Juice);
  v("Sauce", Sauce);
  v("Biryani", Biryani);
}

void toping_br::observe(engine::FieldVisitor& v) {
  fields(v);
  v("k", k);
  v("l", l);
  v("m", m);
}

void toping_br::start() {
  // A pato that names no variant keeps the picture the scene gives the dish.
  if (const Variant* variant = chosenVariant())
    if (const engine::SpriteRef* dish = pick(Biryani, "Biryani", variant->dishPicture))
      setSprite("biryani", *dish);
}

void toping_br::update() {
  applyBackKey(engine(), [this] { destroyServed(engine()); });
  // One choice of each kind is needed: three taps on plates leave l and m at 0 and start nothing.
  if (k == 1 && l == 1 && m == 1) engine().system<engine::Tweens>()->startGroup("30");
}

void toping_br::Plate_change(int i) {
  k = 1;
  chosen();
  highlight("Plate_change", i, "plate_pick");
  if (const engine::SpriteRef* plate = pick(Plates, "Plates", i)) setSprite("plate", *plate);
}

// The glass goes away within the tap itself, before ju changes the picture, so the refill happens
// off screen. Only y changes here; ju later slides it to kGlassRest.
void toping_br::juice_change(int i) {
  l = 1;
  chosen();
  highlight("juice_change", i, "juice_pick");
  if (engine::Object* glass = lookUp(*this, "glass")) {
    engine::Vec3 p = glass->localPosition();
    glass->setLocalPosition({p.x, kGlassAwayY, p.z});
  }
  startSequence(ju(i), "ju");
}

// Counted from its start: picture at 0.2 s, slide from 0.4 s, burst at 0.9 s. Objects are looked
// up after each wait, not before, and a missing one skips just its own step.
engine::Sequence toping_br::ju(int j) {
  co_await engine::wait(0.2);
  if (const engine::SpriteRef* juice = pick(Juice, "Juice", j)) setSprite("juice", *juice);
  co_await engine::wait(0.2);
  if (engine::Object* glass = lookUp(*this, "glass")) {
    engine().system<engine::Tweens>()->moveLocal(*glass, kGlassRest, kSlideSeconds);
    playSound(*this, *glass);
  }
  co_await engine::wait(0.5);
  if (engine::Object* sparkle = lookUp(*this, "p_final_1")) {
    playBurst(*this, *sparkle);
    playSound(*this, *sparkle);  // and its own sparkle sound
  }
}

void toping_br::sauce_change(int i) {
  m = 1;
  chosen();
  highlight("sauce_change", i, "sauce_pick");
  if (engine::Object* bowl = lookUp(*this, "bowl")) {
    engine::Vec3 p = bowl->localPosition();
    bowl->setLocalPosition({kBowlAwayX, p.y, p.z});
  }
  startSequence(su(i), "su");
}

// Same steps as ju with a shorter last wait, so the burst comes at 0.8 s.
engine::Sequence toping_br::su(int j) {
  co_await engine::wait(0.2);
  if (const engine::SpriteRef* sauce = pick(Sauce, "Sauce", j)) setSprite("sauce", *sauce);
  co_await engine::wait(0.2);
  if (engine::Object* bowl = lookUp(*this, "bowl")) {
    engine().system<engine::Tweens>()->moveLocal(*bowl, kBowlRest, kSlideSeconds);
    playSound(*this, *bowl);
  }
  co_await engine::wait(0.4);
  if (engine::Object* sparkle = lookUp(*this, "p_final_1 (1)")) {
    playBurst(*this, *sparkle);
    playSound(*this, *sparkle);  // and its own sparkle sound
  }
}

void toping_br::scoral() {
  if (engine::ScrollView* list = panelList(*this, "toping_br"))
    startSequence(AutoScroll(*this, *list, 1, 0, 2), "AutoScroll");
}

void toping_br::chosen() {
  playSound(*this, object());
  markGestureDone(prefs(), "Choice");
}

// The marker is a sibling of the cards, so a card's local position fits it as it stands. When no
// card matches both operation and argument, the marker keeps its place and its active state.
void toping_br::highlight(const char* operation, int i, const char* pickName) {
  engine::Object* pick = lookUp(*this, pickName);
  if (!pick || !pick->parent()) return;
  for (const auto& card : pick->parent()->children()) {
    const engine::Button* button = card->get<engine::Button>();
    if (!button || button->operation != operation || button->argument != i) continue;
    pick->setLocalPosition(card->localPosition());
    pick->setActive(true);
    return;
  }
}

// Takes a number and waits for it: with two grants the first holds 0 and plays, while the second
// holds 1 and waits frame by frame until videosPlayed_ reaches 1. The lock may be gone when the
// countdown ends; OnRewardGranted then gets null.
engine::Sequence toping_br::houseVideo(engine::Ref<engine::Object> lock) {
  const int turn = videosAsked_++;
  while (videosPlayed_ != turn) co_await engine::nextFrame();
  engine::Object* video = lookUp(*this, "HouseVideo");
  engine::Object* countdown = lookUp(*this, "VideoCountdown");
  auto* text = countdown ? countdown->get<engine::Text>() : nullptr;
  if (video) video->setActive(true);
  for (int left = kVideoSeconds; left > 0; --left) {
    if (text) text->text = std::to_string(left);
    co_await engine::wait(1);
  }
  if (video) video->setActive(false);
  // Must be reached on every way through: a return added above this would keep all later videos
  // waiting for their turn.
  ++videosPlayed_;
  OnRewardGranted(lock.get(), true);
}

engine::Sequence toping_br::nextSequence() {
  co_await engine::wait(0.5);
  loadScene(nextStation("Toping_br"));  // straight on: the served dish is carried, not routed
}

void toping_br::home() {
  leaveForHome(engine());
  destroyServed(engine());
}

void toping_br::videoad() {
  auto* services = engine().system<engine::Services>();
  if (!services) {
    warn("toping_br: no advert service; the choice stays locked");
    return;
  }
  // The answer comes later; by then the player may have pressed something
  // else, so it goes to the lock that asked, not to whatever is selected.
  auto* events = engine().system<engine::EventSystem>();
  engine::Object* selected = events ? events->selected() : nullptr;
  engine::Ref<engine::Object> lock(selected);
  // Recorded now because a null lock later has two meanings, never selected or gone since, and the
  // warnings tell them apart.
  const bool asked = selected != nullptr;
  engine::Ref<toping_br> self(this);
  services->ads().showRewarded(
      [self, lock, asked](const std::string&, int) {
        if (!self) return;
        // The video plays only for a lock it can open; the rest warn at once.
        if (lock && buttonOn(lock->parent()))
          self->startSequence(self->houseVideo(lock), "houseVideo");
        else
          self->OnRewardGranted(lock.get(), asked);
      },
      [self, lock, asked] {
        if (self) self->OnRewardRefused(lock.get(), asked);
      },
      [self, lock, asked] {
        if (self) self->OnRewardRefused(lock.get(), asked);
      });
}

// A lock sits directly under the card it guards. Both are checked before anything changes, so a
// failed call leaves the card as it was; on success the lock's button and image go off and the
// card's button comes on.
void toping_br::OnRewardGranted(engine::Object* lock, bool asked) {
  if (!lock) {
    warn(asked ? "toping_br: the lock that asked for the video is gone; nothing is unlocked"
               : "toping_br: no lock was selected when the video was asked for; nothing is unlocked");
    return;
  }
  engine::Button* choice = buttonOn(lock->parent());
  if (!choice) {
    warn("toping_br: lock \"" + lock->name() + "\" has no choice button above it; nothing is unlocked");
    return;
  }
  if (engine::Button* own = buttonOn(lock)) own->setEnabled(false);
  if (auto* image = lock->get<engine::Image>()) image->setEnabled(false);
  choice->setEnabled(true);
}

// The mirror of OnRewardGranted: it writes the locked state in full instead of assuming that it
// still holds.
void toping_br::OnRewardRefused(engine::Object* lock, bool asked) {
  if (!lock) {
    warn(asked ? "toping_br: the lock that asked for the video is gone"
               : "toping_br: no lock was selected when the video was asked for");
    return;
  }
  engine::Button* choice = buttonOn(lock->parent());
  if (!choice) {
    warn("toping_br: lock \"" + lock->name() + "\" has no choice button above it");
    return;
  }
  if (engine::Button* own = buttonOn(lock)) own->setEnabled(true);
  if (auto* image = lock->get<engine::Image>()) image->setEnabled(true);
  choice->setEnabled(false);
}

// With six pictures, 0 to 5 pass while -1 and 6 warn and give null. The pointer leads into the
// list itself, so use it before that vector changes.
const engine::SpriteRef* toping_br::pick(const std::vector<engine::SpriteRef>& list, const char* listName,
                                         int i) const {
  if (i >= 0 && static_cast<std::size_t>(i) < list.size()) return &list[static_cast<std::size_t>(i)];
  warn(std::string("toping_br: no picture ") + std::to_string(i) + " in " + listName + " (it holds " +
       std::to_string(list.size()) + ")");
  return nullptr;
}

bool toping_br::setSprite(const char* objectName, const engine::SpriteRef& sprite) const {
  engine::Object* o = lookUp(*this, objectName);
  if (!o) return false;
  auto* renderer = o->get<engine::SpriteRenderer>();
  if (!renderer) {
    warn(std::string("toping_br: \"") + objectName + "\" has no SpriteRenderer");
    return false;
  }
  renderer->sprite = sprite;
  return true;
}

}  // namespace game
