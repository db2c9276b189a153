// Registers the presentation behaviours and driver commands.
#pragma once

namespace engine {
class Engine;
class Driver;
}  // namespace engine

namespace game {

void registerPresentation(engine::Engine& engine);
void registerPresentationCommands(engine::Driver& driver);

}  // namespace game
