/*
 * The handler ignores the request's contents and reads the input state afresh at each call.
 */
#include "cooking/cursor_command.h"

#include "platform/driver/driver.h"

namespace game {

void addCursorCommand(engine::Driver& driver) {
  driver.addCommand("cursor", [&driver](const nlohmann::json&, nlohmann::json& reply) {
    reply["visible"] = driver.engine().input().cursorVisible();
  });
}

}  // namespace game
