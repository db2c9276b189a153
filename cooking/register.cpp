#include "cooking/register.h"

#include "cooking/boiling_br.h"
#include "cooking/mixing_br.h"
#include "cooking/step_timer.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace game {

void registerCooking(engine::Engine& engine) {
  engine::Registry& r = engine.registry();
  r.add<mixing_br>("mixing_br");
  r.add<boiling_br>("boiling_br");
  r.add<StepTimer>("StepTimer");
}

void registerCookingCommands(engine::Driver& driver) { (void)driver; }

}  // namespace game
