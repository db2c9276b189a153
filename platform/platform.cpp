#include "platform/platform.h"

#include "platform/core/engine.h"
#include "platform/core/screen_capture.h"
#include "platform/driver/driver.h"
#include "platform/haptics/haptics.h"
#include "platform/media/install.h"
#include "platform/physics/install.h"
#include "platform/services/install.h"
#include "platform/sprites/install.h"
#include "platform/tween/tweens.h"
#include "platform/ui/install.h"

namespace engine {

// The order of systems is the order of their stages within a frame: the UI
// takes a press before scene colliders do.
void installPlatform(Engine& engine, const PlatformOptions& options) {
  installUi(engine);
  installPhysics(engine);
  installSprites(engine);
  installMedia(engine);
  installServices(engine, options.rewardedOutcome);
  engine.addSystem<Haptics>(engine);  // the front end gives it a motor where there is one
  engine.addSystem<Tweens>(engine);
  engine.addSystem<ScreenCapture>();  // the front end installs how pictures are taken
}

void installPlatformCommands(Driver& driver) {
  installUiCommands(driver);
  installPhysicsCommands(driver);
  installSpritesCommands(driver);
  installMediaCommands(driver);
  installServicesCommands(driver);
}

}  // namespace engine
