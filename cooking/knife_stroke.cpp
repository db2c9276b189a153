#include "cooking/knife_stroke.h"

#include "cooking/cutting_br.h"
#include "cooking/drag.h"
#include "navigation/game_manager1.h"
#include "navigation/lookup.h"
#include "platform/core/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/box_collider.h"
#include "platform/tween/tweens.h"
#include "presentation/tutorial_hand.h"

namespace game {

namespace {

constexpr engine::Vec3 kChopTurn{0, -61.93f, 0};
// Counted from the cut, the sound comes at 0.1 seconds, the turn at 0.2 and the end of the
// downward move at 0.4.
constexpr float kTurnDelay = 0.2f, kChopSeconds = 0.4f, kSoundDelay = 0.1f;

// Strictly inside on all four sides: a point on an edge is outside.
bool strictlyInside(engine::Vec3 p, const engine::Bounds& b) {
  return p.x > b.min.x && p.y > b.min.y && p.x < b.max.x && p.y < b.max.y;
}

void chop(Drag& drag, const StrokeRow& row, engine::Object& slice) {
  engine::Engine& e = drag.engine();
  engine::Object& knife = drag.object();
  e.log().info(row.message);
  GameManager1::Instance().cut = row.cut;
  markGestureDone(e.prefs(), "Knife");
  if (engine::Object* burst = e.find("03")) burst->setPosition(slice.position());
  e.destroy(drag);  // after this handler: the rest of the frame still runs

  auto& tweens = *e.system<engine::Tweens>();
  tweens.rotate(knife, kChopTurn, 0).delay(kTurnDelay);
  tweens.moveLocal(knife, {row.localX, kChopY, 0}, kChopSeconds).onComplete([&e] { finishKnifeStroke(e); });
  tweens.wait(knife, kSoundDelay).onComplete([&e] { playSound({e, "kf"}, "cut"); });
  tweens.wait(knife, kSoundDelay).onComplete([&e] { engine::vibrate(e, engine::Haptic::Cut); });
}

}  // namespace

void knifeStroke(Drag& knife) {
  engine::Engine& e = knife.engine();
  e.log().info("knife");
  engine::Vec3 point = knife.object().position();
  // Every row, every frame: a match does not end the loop.
  for (const StrokeRow& row : strokeTable()) {
    engine::Object* slice = e.find(row.slice);
    auto* box = slice ? slice->get<engine::BoxCollider>() : nullptr;
    if (!box) continue;
    // A disarmed slice (its collider off) has no bounds.
    if (auto bounds = box->bounds(); bounds && strictlyInside(point, *bounds)) chop(knife, row, *slice);
  }
}

void finishKnifeStroke(engine::Engine& e) {
  playBurst({e, "kf"}, "03");
  playSound({e, "kf"}, "mc");
  if (auto* board = e.findComponent<Cutting_br>())
    board->beginStrokeStep();
  else
    e.log().warning("kf: no Cutting_br in the scene");
}

}  // namespace game
