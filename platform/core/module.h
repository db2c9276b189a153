// What the install header of an engine module or a game folder names: the
// engine it adds component types and systems to, and the driver it adds
// commands to.
#pragma once

namespace engine {

class Engine;
class Driver;

}  // namespace engine
