#include "platform/ui/install.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"

namespace engine {

void installUi(Engine&) {}
void installUiCommands(Driver&) {}

}  // namespace engine
