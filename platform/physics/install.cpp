#include "platform/physics/install.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"

namespace engine {

void installPhysics(Engine&) {}
void installPhysicsCommands(Driver&) {}

}  // namespace engine
