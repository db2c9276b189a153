#include "cooking/cutting_br.h"

#include "cooking/drag.h"
#include "cooking/stroke_table.h"
#include "cooking/variants.h"
#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "navigation/lookup.h"
#include "navigation/scene_change.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {

constexpr engine::Vec3 kKnifeRest{0.727f, -1.758f, 0};
constexpr float kKnifeReturn = 0.4f, kKnifeTurnBack = 0.2f;
constexpr int kClosingOrder = 8;
constexpr float kOffBoardX = -13;
// The board is 9.1 units wide: its middle at 14 puts all of it past the
// right edge of the screen (8.9).
constexpr float kBoardAwayX = 14, kKnifeAwayX = 10;
constexpr float kFallSeconds = 0.45f;  // a cut piece dropping from the board into its bowl

// Needs an engine that has the Tweens system, since the pointer is dereferenced directly.
engine::Tweens& tweensOf(engine::Engine& e) { return *e.system<engine::Tweens>(); }

// Null is an accepted result: setSprite and setCollider skip it, so a missing child costs a
// warning and one step. The index must not be negative, because the cast would make it huge;
// kNoSlice is therefore tested before the call.
engine::Object* childOf(const engine::Behaviour& who, const char* parent, int index) {
  engine::Object* p = lookUp(who, parent);
  if (!p) return nullptr;
  engine::Object* c = p->child(static_cast<std::size_t>(index));
  if (!c)
    who.engine().log().warning(std::string("Cutting_br: \"") + parent + "\" has no child " +
                               std::to_string(index));
  return c;
}

// A slice is shown by its sprite and armed by its collider.
void setSprite(engine::Object* o, bool on) {
  if (!o) return;
  if (auto* sprite = o->get<engine::SpriteRenderer>()) sprite->setEnabled(on);
}
void setCollider(engine::Object* o, bool on) {
  if (!o) return;
  if (auto* box = o->get<engine::BoxCollider>()) box->setEnabled(on);
}
void hideSlice(const engine::Behaviour& who, const char* vegetable, int index) {
  engine::Object* slice = childOf(who, vegetable, index);
  setSprite(slice, false);
  setCollider(slice, false);
}

// The pieces lie in their bowl as its children. A piece shown drops there
// from the slice it was cut from; one already in the bowl stays where it lies.
void dropPiece(const engine::Behaviour& who, const char* pieces, int index, const engine::Object* from) {
  engine::Object* piece = childOf(who, pieces, index);
  if (!piece) return;
  auto* sprite = piece->get<engine::SpriteRenderer>();
  if (!sprite || sprite->enabled()) return;
  sprite->setEnabled(true);
  if (!from) return;
  const engine::Vec3 rest = piece->localPosition(), start = from->position();
  piece->setPosition({start.x, start.y, piece->position().z});
  tweensOf(who.engine()).moveLocal(*piece, rest, kFallSeconds).ease(engine::Ease::InQuad);
}

void moveX(const engine::Behaviour& who, const char* name, float x, float seconds) {
  if (engine::Object* o = lookUp(who, name)) tweensOf(who.engine()).moveAxis(*o, 0, x, seconds);
}

engine::SpriteRenderer* knifeSprite(const engine::Behaviour& who) {
  engine::Object* knife = lookUp(who, "knif");
  return knife ? knife->get<engine::SpriteRenderer>() : nullptr;
}
void setKnifeOrder(const engine::Behaviour& who, int order) {
  if (auto* sprite = knifeSprite(who)) sprite->order = order;
}
void raiseKnifeOrder(const engine::Behaviour& who, int by) {
  if (auto* sprite = knifeSprite(who)) sprite->order += by;
}

// The knife and the board leave; the bowls of the vegetables cut line up.
void clearBoard(const engine::Behaviour& who) {
  moveX(who, "knif", kKnifeAwayX, 1);
  moveX(who, "board", kBoardAwayX, 1.2f);
  for (const VegetableEnd& end : vegetableEnds())
    if (!end.onlyWithPotato || chosenWithPotato()) moveX(who, end.bowl, end.lineUpX, end.lineUpSeconds);
}

}  // namespace

void Cutting_br::describe(engine::TypeBuilder<Cutting_br>& t) {
  t.op("knife", &Cutting_br::knife)
      .op("next", &Cutting_br::next)
      .op("home", &Cutting_br::home)
      .sequence("kf_potato", &Cutting_br::kf_potato)
      .sequence("next", &Cutting_br::nextSequence);
}

void Cutting_br::start() {
  auto& tweens = tweensOf(engine());
  tweens.startGroup(chosenWithPotato() ? "2" : "3");
}

void Cutting_br::update() { applyBackKey(engine()); }

void Cutting_br::knife() { beginStrokeStep(); }

void Cutting_br::home() { leaveForHome(engine()); }

engine::Sequence Cutting_br::nextSequence() {
  co_await engine::wait(0.5);
  goViaLoading(engine(), nextStation("cutting_br"));
}

engine::Sequence Cutting_br::kf_potato() {
  co_await engine::wait(0.1);
  GameManager1& gm = GameManager1::Instance();
  for (const StrokeRow& s : strokeTable()) {
    if (gm.cut != s.cut) continue;

    hideSlice(*this, s.vegetable, s.hide);
    co_await engine::wait(0.3);

    if (engine::Object* knife = lookUp(*this, "knif")) {
      tweensOf(engine()).moveLocal(*knife, kKnifeRest, kKnifeReturn);
      tweensOf(engine()).rotate(*knife, {0, 0, 0}, kKnifeTurnBack);
    }
    dropPiece(*this, s.pieces, s.piece, childOf(*this, s.vegetable, s.hide));
    if (s.arm != kNoSlice) setCollider(childOf(*this, s.vegetable, s.arm), true);
    co_await engine::wait(0.3);

    // One Drag at most: a second would run every later stroke twice.
    if (engine::Object* knife = lookUp(*this, "knif"); knife && !knife->get<Drag>()) knife->add<Drag>();
    raiseKnifeOrder(*this, s.order);

    const VegetableEnd* end = endAfter(s);
    if (!end) continue;
    // Every wait lasts a frame at least, so a pause of 0 waits not at all.
    if (end->hidesCore) hideSlice(*this, s.vegetable, 0);
    if (end->pauseBeforeDrop > 0) co_await engine::wait(end->pauseBeforeDrop);
    dropPiece(*this, s.pieces, end->corePiece, childOf(*this, s.vegetable, 0));
    moveX(*this, s.vegetable, kOffBoardX, 1);
    setKnifeOrder(*this, kClosingOrder);
    if (end->pauseBeforeBowl > 0) co_await engine::wait(end->pauseBeforeBowl);
    if (end->lastOnBoard)
      clearBoard(*this);
    else
      moveX(*this, end->bowl, end->bowlAwayX, 1);
    co_await engine::wait(end->pauseBeforeGroup);
    if (end->lastOnBoard) {
      playSound(*this, "well_done");
      playSound(*this, "line");
      playBurst(*this, "final");
    }
    tweensOf(engine()).startGroup(end->nextGroup);
  }
}

}  // namespace game
