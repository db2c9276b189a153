// Registers the cooking behaviours and driver commands.
#pragma once

namespace engine {
class Engine;
class Driver;
}  // namespace engine

namespace game {

void registerCooking(engine::Engine& engine);
void registerCookingCommands(engine::Driver& driver);

}  // namespace game
