// The game's behaviours and driver commands, installed into an engine.
#pragma once

namespace engine {
class Engine;
class Driver;
}  // namespace engine

namespace game {

void registerGame(engine::Engine& engine);
void registerGameCommands(engine::Driver& driver);

}  // namespace game
