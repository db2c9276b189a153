// Installs the sprites module: its component types, systems and driver commands.
#pragma once

namespace engine {

class Engine;
class Driver;

void installSprites(Engine& engine);
void installSpritesCommands(Driver& driver);

}  // namespace engine
