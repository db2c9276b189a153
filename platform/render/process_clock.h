// Milliseconds since this process began, by the kernel's record of its start
// where it keeps one, so that the time before main (loading libraries) counts.
#pragma once

namespace engine {

double msSinceProcessStart();

}  // namespace engine
