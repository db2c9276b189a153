// Driver commands of the puzzle, for tests and tools:
//   {"cmd":"slider","name":N,"value":V}   sets the Slider on N as code would
//                                         (clamped, interactable or not); no frame
#pragma once

namespace engine {
class Driver;
}

namespace game {

void addPuzzleCommands(engine::Driver& driver);

}  // namespace game
