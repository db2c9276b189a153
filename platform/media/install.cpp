#include "platform/media/install.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"

namespace engine {

void installMedia(Engine&) {}
void installMediaCommands(Driver&) {}

}  // namespace engine
