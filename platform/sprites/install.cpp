#include "platform/sprites/install.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"

namespace engine {

void installSprites(Engine&) {}
void installSpritesCommands(Driver&) {}

}  // namespace engine
