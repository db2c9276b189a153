// Installs the physics module: its component types, systems and driver commands.
#pragma once

namespace engine {

class Engine;
class Driver;

void installPhysics(Engine& engine);
void installPhysicsCommands(Driver& driver);

}  // namespace engine
