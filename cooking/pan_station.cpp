/*
 * Starts the recipe at a stove station in a single call that sets everything off in the same
 * frame; only the pan waits, by the delay on its tween. The objects are looked up one by one, so a
 * missing one leaves the other steps to run.
 */
#include "cooking/pan_station.h"

#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "navigation/lookup.h"
#include "navigation/scene_change.h"
#include "navigation/sprite_button.h"
#include "platform/core/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {

constexpr engine::Vec3 kKnobTurned{0, 0, -50};
constexpr float kKnobTurnFor = 0.5f;
constexpr engine::Vec3 kOnTheBurner{0.096f, -0.654f, 0};
constexpr float kPanMoveAt = 1, kPanMoveFor = 1;

}  // namespace

void lightStove(engine::Behaviour& station) {
  engine::Tweens& tw = *station.engine().system<engine::Tweens>();
  if (engine::Object* knob = lookUp(station, "b2")) {
    if (SpriteButton* button = buttonOf(station, "b2")) button->setEnabled(false);
    tw.rotate(*knob, kKnobTurned, kKnobTurnFor);
  }
  if (engine::Object* finger = lookUp(station, "finger")) {
    if (auto* hand = finger->get<engine::SpriteRenderer>()) hand->setEnabled(false);
  }
  playBurst(station, "fir");
  // The pan sets off after 1 s and arrives at 2 s; group "1" below does not wait for it.
  if (engine::Object* pan = lookUp(station, "pan"))
    tw.moveLocal(*pan, kOnTheBurner, kPanMoveFor).delay(kPanMoveAt);
  tw.startGroup("1");
}

}  // namespace game
