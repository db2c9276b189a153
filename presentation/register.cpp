#include "presentation/register.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace game {

void registerPresentation(engine::Engine& engine) { (void)engine; }

void registerPresentationCommands(engine::Driver& driver) { (void)driver; }

}  // namespace game
