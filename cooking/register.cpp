#include "cooking/register.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace game {

void registerCooking(engine::Engine& engine) { (void)engine; }

void registerCookingCommands(engine::Driver& driver) { (void)driver; }

}  // namespace game
