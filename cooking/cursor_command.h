// Driver command: {"cmd":"cursor"} -> "visible": whether the pointer cursor is shown.
#pragma once

namespace engine {
class Driver;
}

namespace game {

void addCursorCommand(engine::Driver& driver);

}  // namespace game
