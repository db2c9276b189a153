#include "platform/render/process_clock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace engine {

namespace {
const auto kLoaded = std::chrono::steady_clock::now();
}  // namespace

double msSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t close = text.rfind(')');
  timespec boot{};
  long ticks = sysconf(_SC_CLK_TCK);
  if (close != std::string::npos && ticks > 0 && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 of the file is the start time; the fields after ")" begin at 3.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long start = 0;
    if (fields >> start)
      return (static_cast<double>(boot.tv_sec) + boot.tv_nsec / 1e9 - static_cast<double>(start) / ticks) *
             1000;
  }
  // Where the kernel does not say: since this library was loaded.
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded).count();
}

}  // namespace engine
