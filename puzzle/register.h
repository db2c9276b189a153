// Registers the puzzle behaviours.
#pragma once

namespace engine {
class Engine;
}

namespace game {

void registerPuzzle(engine::Engine& engine);

}  // namespace game
