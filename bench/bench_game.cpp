/*
 * Builds a silent engine from the caller's settings with the scenes folder replaced, installing
 * platform and game before it reads the project.
 */
#include "bench/bench_game.h"

#include "game/game.h"
#include "platform/platform.h"

namespace bench {

std::unique_ptr<engine::Engine> gameEngine(engine::EngineSettings settings) {
  settings.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
  auto e = std::make_unique<engine::Engine>(settings);
  e->log().setEcho(nullptr);
  engine::installPlatform(*e);
  game::registerGame(*e);
  e->readProject();
  return e;
}

}  // namespace bench
