/*
 * Adds the "display" command, which replies with the tick count of one displayed frame, and the
 * windowless way to run such a frame.
 */
#include "platform/driver/display_command.h"

#include <memory>

#include "platform/core/tick_pacer.h"
#include "platform/driver/driver.h"
#include "platform/driver/fields.h"

namespace engine {

void addDisplayCommand(Driver& driver, DisplayFrame frame) {
  driver.addCommand("display", [frame](const nlohmann::json& r, nlohmann::json& reply) {
    // Any length a clock can report, a step backwards included.
    reply["ticks"] = frame(numberField(r, "seconds", -kMaxSeconds, kMaxSeconds));
  });
}

DisplayFrame headlessDisplay(Driver& driver) {
  // Shared because std::function copies its callable: the copies must add to one accumulator to
  // carry time between frames.
  auto pacer = std::make_shared<TickPacer>(driver.engine().settings().fixedDelta);
  return [&driver, pacer](double realSeconds) {
    int ticks = pacer->ticksFor(realSeconds);
    for (int i = 0; i < ticks && !driver.engine().quitRequested(); ++i) driver.stepFrame();
    return ticks;
  };
}

}  // namespace engine
