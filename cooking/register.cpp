/*
 * Makes the cooking behaviours known to the engine's registry, each under a name spelled like its
 * class, and adds ServedDishCarrier as a system. The names are plain strings, so renaming a class
 * does not change the name it is registered under.
 */
#include "cooking/register.h"

#include "cooking/boiling_br.h"
#include "cooking/cutting_br.h"
#include "cooking/drag.h"
#include "cooking/eating.h"
#include "cooking/mixing_br.h"
#include "cooking/selection_br.h"
#include "cooking/served_dish.h"
#include "cooking/sound_cue.h"
#include "cooking/toping_br.h"
#include "platform/core/engine.h"

namespace game {

void registerCooking(engine::Engine& engine) {
  engine::Registry& r = engine.registry();
  r.add<Drag>("Drag");
  r.add<Cutting_br>("Cutting_br");
  r.add<selection_br>("selection_br");
  r.add<mixing_br>("mixing_br");
  r.add<boiling_br>("boiling_br");
  r.add<toping_br>("toping_br");
  r.add<ServedDish>("ServedDish");
  r.add<Eatrita>("Eatrita");
  r.add<EatScript>("EatScript");
  r.add<drink>("drink");
  r.add<SoundCue>("SoundCue");
  engine.addSystem<ServedDishCarrier>(engine);
}

}  // namespace game
