// Installs the ui module: its component types, systems and driver commands.
#pragma once

namespace engine {

class Engine;
class Driver;

void installUi(Engine& engine);
void installUiCommands(Driver& driver);

}  // namespace engine
