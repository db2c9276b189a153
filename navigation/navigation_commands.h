// Driver commands of the game's shared state, for tests and tools:
//   {"cmd":"state"}                                  the fields of GameManager1
//   {"cmd":"setstate","field":F,"value":V}           sets one (null unsets a text)
#pragma once

namespace engine {
class Driver;
}

namespace game {

void addNavigationCommands(engine::Driver& driver);

}  // namespace game
