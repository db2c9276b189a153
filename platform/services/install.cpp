#include "platform/services/install.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"

namespace engine {

void installServices(Engine&, const PlatformOptions&) {}
void installServicesCommands(Driver&) {}

}  // namespace engine
