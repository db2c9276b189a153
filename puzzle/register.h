// Registers the puzzle behaviours and driver commands.
#pragma once

namespace engine {
class Engine;
class Driver;
}  // namespace engine

namespace game {

void registerPuzzle(engine::Engine& engine);
void registerPuzzleCommands(engine::Driver& driver);

}  // namespace game
