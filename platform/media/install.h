// Installs the media module: its component types, systems and driver commands.
#pragma once

namespace engine {

class Engine;
class Driver;

void installMedia(Engine& engine);
void installMediaCommands(Driver& driver);

}  // namespace engine
