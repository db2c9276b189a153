// Installs the services module: its component types, systems and driver commands.
#pragma once

namespace engine {

class Engine;
class Driver;
struct PlatformOptions;

void installServices(Engine& engine, const PlatformOptions& options);
void installServicesCommands(Driver& driver);

}  // namespace engine
