// "display": one displayed frame of a given real length, as the window's
// display would hand it over after a pause, a stall or a clock that stepped
// back. The ticks it holds run (0 to TickPacer::kMaxTicks), never a burst.
#pragma once

#include <functional>

namespace engine {

class Driver;

// Runs one displayed frame of realSeconds; the ticks it ran.
using DisplayFrame = std::function<int(double realSeconds)>;

void addDisplayCommand(Driver& driver, DisplayFrame frame);
// Without a window: a pacer of the engine's tick over the driver's frames.
DisplayFrame headlessDisplay(Driver& driver);

}  // namespace engine
