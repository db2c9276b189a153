/*
 * Finds the drop counter by type at each call, so callers share one count per engine.
 */
#include "puzzle/live_drops.h"

#include "platform/core/engine.h"

namespace game {

LiveDrops& LiveDrops::of(engine::Engine& engine) {
  if (LiveDrops* drops = engine.system<LiveDrops>()) return *drops;
  return engine.addSystem<LiveDrops>();
}

}  // namespace game
