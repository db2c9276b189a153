#include "cooking/register.h"

#include "cooking/cutting_br.h"
#include "cooking/drag.h"
#include "cooking/selection_br.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace game {

void registerCooking(engine::Engine& engine) {
  engine::Registry& r = engine.registry();
  r.add<Drag>("Drag");
  r.add<Cutting_br>("Cutting_br");
  r.add<selection_br>("selection_br");
}

void registerCookingCommands(engine::Driver& driver) { (void)driver; }

}  // namespace game
