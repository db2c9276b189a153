/*
 * Pairs the presentation behaviours with their text names in the engine's registry.
 */
#include "presentation/register.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "presentation/blink_animation.h"
#include "presentation/click_particle.h"
#include "presentation/oscillators.h"
#include "presentation/take_screenshot.h"
#include "presentation/tutorial_hand.h"

namespace game {

void registerPresentation(engine::Engine& engine) {
  engine::Registry& r = engine.registry();
  // These names are plain strings, not derived from the classes, so renaming a class leaves its
  // registered name as it was.
  r.add<BlinkAnimation>("BlinkAnimation");
  r.add<Click_Particle_Script>("Click_Particle_Script");
  r.add<TakeScreenshot>("TakeScreenshot");
  r.add<TrignometricMovement>("TrignometricMovement");
  r.add<TrignometricRotation>("TrignometricRotation");
  r.add<TrignometricScale>("TrignometricScale");
  r.add<TrignometricTanMovement>("TrignometricTanMovement");
  r.add<TutorialHand>("TutorialHand");
}

// Adds no commands; the cast to void keeps compilers from warning about the unused parameter.
void registerPresentationCommands(engine::Driver& driver) { (void)driver; }

}  // namespace game
