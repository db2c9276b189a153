#include "cooking/cutting_br.h"

#include "cooking/drag.h"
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

constexpr int kNoSlice = -1;

// What follows stroke n on vegetable V: the slice hidden, the piece shown
// and the slice armed (child indices), and the change of the knife's
// sorting order. The last stroke of each vegetable arms nothing: its slice 1
// has just been hidden, and slice 0 goes with the vegetable.
struct StrokeStep {
  int n;
  const char* vegetable;
  const char* pieces;
  int hide, piece, arm, order;
};

constexpr StrokeStep kSteps[] = {
    {1, "potato", "potato_bl", 4, 4, 3, +1},  {2, "potato", "potato_bl", 3, 3, 2, +1},
    {3, "potato", "potato_bl", 2, 2, 1, +1},  {4, "potato", "potato_bl", 1, 1, 0, +1},
    {5, "onion", "onion_bl", 6, 0, 5, -1},    {6, "onion", "onion_bl", 5, 1, 4, -1},
    {7, "onion", "onion_bl", 4, 2, 3, -1},    {8, "onion", "onion_bl", 3, 3, 2, -1},
    {9, "onion", "onion_bl", 2, 2, 1, -1},    {10, "onion", "onion_bl", 1, 1, kNoSlice, 0},
    {11, "kira", "kira_bl", 6, 0, 5, -1},     {12, "kira", "kira_bl", 5, 1, 4, -1},
    {13, "kira", "kira_bl", 4, 2, 3, -1},     {14, "kira", "kira_bl", 3, 3, 2, -1},
    {15, "kira", "kira_bl", 2, 4, 1, -1},     {16, "kira", "kira_bl", 1, 5, kNoSlice, 0},
    {17, "tomato", "tomato_bl", 6, 0, 5, -1}, {18, "tomato", "tomato_bl", 5, 1, 4, -1},
    {19, "tomato", "tomato_bl", 4, 2, 3, -1}, {20, "tomato", "tomato_bl", 3, 3, 2, -1},
    {21, "tomato", "tomato_bl", 2, 2, 1, -1}, {22, "tomato", "tomato_bl", 1, 1, kNoSlice, 0},
};

constexpr engine::Vec3 kKnifeRest{0.727f, -1.758f, 0};
constexpr float kKnifeReturn = 0.4f, kKnifeTurnBack = 0.2f;
constexpr int kClosingOrder = 8;
constexpr float kOffBoardX = -13;
// The board is 9.1 units wide: its middle at 14 puts all of it past the
// right edge of the screen (8.9).
constexpr float kBoardAwayX = 14, kKnifeAwayX = 10;
constexpr float kFallSeconds = 0.45f;  // a cut piece dropping from the board into its bowl

engine::Tweens& tweensOf(engine::Engine& e) { return *e.system<engine::Tweens>(); }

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
  goViaLoading(engine(), "Mixing");
}

engine::Sequence Cutting_br::kf_potato() {
  co_await engine::wait(0.1);
  GameManager1& gm = GameManager1::Instance();
  for (const StrokeStep& s : kSteps) {
    if (gm.cut != s.n) continue;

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

    if (s.n == 4) {
      co_await engine::wait(0.5);
      moveX(*this, "potato", kOffBoardX, 1);
      setKnifeOrder(*this, kClosingOrder);
      dropPiece(*this, "potato_bl", 0, childOf(*this, "potato", 0));
      if (engine::Object* bowl = lookUp(*this, "bowl_potato"))
        tweensOf(engine()).moveLocalAxis(*bowl, 0, 10, 1);
      co_await engine::wait(0.5);
      tweensOf(engine()).startGroup("3");
    } else if (s.n == 10) {
      hideSlice(*this, "onion", 0);
      dropPiece(*this, "onion_bl", 0, childOf(*this, "onion", 0));
      moveX(*this, "onion", kOffBoardX, 1);
      setKnifeOrder(*this, kClosingOrder);
      moveX(*this, "bowl_onion", 13, 1);
      co_await engine::wait(0.5);
      tweensOf(engine()).startGroup("4");
    } else if (s.n == 16) {
      hideSlice(*this, "kira", 0);
      co_await engine::wait(0.5);
      dropPiece(*this, "kira_bl", 6, childOf(*this, "kira", 0));
      moveX(*this, "kira", kOffBoardX, 1);
      setKnifeOrder(*this, kClosingOrder);
      co_await engine::wait(0.5);
      moveX(*this, "bowl_kira", 13, 1);
      co_await engine::wait(0.5);
      tweensOf(engine()).startGroup("5");
    } else if (s.n == 22) {
      hideSlice(*this, "tomato", 0);
      co_await engine::wait(0.5);
      dropPiece(*this, "tomato_bl", 0, childOf(*this, "tomato", 0));
      moveX(*this, "tomato", kOffBoardX, 1);
      setKnifeOrder(*this, kClosingOrder);
      co_await engine::wait(0.5);
      // Clear the board and line up the bowls.
      moveX(*this, "knif", kKnifeAwayX, 1);
      moveX(*this, "board", kBoardAwayX, 1.2f);
      moveX(*this, "bowl_tomato", -3.37f, 1);
      moveX(*this, "bowl_onion", -1.63f, 1.2f);
      moveX(*this, "bowl_kira", 0.15f, 1);
      if (chosenWithPotato()) moveX(*this, "bowl_potato", 2.11f, 1);
      co_await engine::wait(4);
      playSound(*this, "well_done");
      playSound(*this, "line");
      playBurst(*this, "final");
      tweensOf(engine()).startGroup("30");
    }
  }
}

}  // namespace game
