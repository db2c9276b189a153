/*
 * Makes the puzzle's behaviours known to an engine by name and gives that engine its drop counter.
 */
#include "puzzle/register.h"

#include "platform/core/engine.h"
#include "puzzle/button_manager.h"
#include "puzzle/dynamic_particle.h"
#include "puzzle/game_manager.h"
#include "puzzle/glass.h"
#include "puzzle/hint.h"
#include "puzzle/level_menu.h"
#include "puzzle/level_rules.h"
#include "puzzle/live_drops.h"
#include "puzzle/particle_generator.h"

namespace game {

void registerPuzzle(engine::Engine& engine) {
  // Adds the counter up front, so taps that ask for it later find this one.
  LiveDrops::of(engine);
  engine::Registry& r = engine.registry();
  // The names are spelled out as strings, so renaming a class does not change the name it is
  // registered under.
  r.add<DynamicParticle>("DynamicParticle");
  r.add<ParticleGenerator>("ParticleGenerator");
  r.add<GameManager>("GameManager");
  r.add<GlassFill>("GlassFill");
  r.add<GlassOut>("GlassOut");
  r.add<HintScript>("HintScript");
  r.add<HintButton>("HintButton");
  r.add<LevelCounter>("LevelCounter");
  r.add<LockedLevels>("LockedLevels");
  r.add<LevelTextSet>("LevelTextSet");
  r.add<LevelIdea>("LevelIdea");
  r.add<LevelBounds>("LevelBounds");
  r.add<ButtonManager>("ButtonManager");
  r.add<PuzzleBackKey>("PuzzleBackKey");
}

}  // namespace game
