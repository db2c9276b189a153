// Registers the navigation behaviours and driver commands.
#pragma once

namespace engine {
class Engine;
class Driver;
}  // namespace engine

namespace game {

void registerNavigation(engine::Engine& engine);
void registerNavigationCommands(engine::Driver& driver);

}  // namespace game
