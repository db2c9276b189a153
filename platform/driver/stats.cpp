/*
 * Answers the "stats" command by walking the engine's objects for counts and reading the process's
 * memory from /proc/self/status.
 */
#include "platform/driver/stats.h"

#include <fstream>
#include <map>
#include <string>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace engine {

// VmRSS and VmHWM of /proc/self/status.
ProcessMemory processMemory() {
  ProcessMemory m;
  std::ifstream status("/proc/self/status");
  std::string key;
  long long kb = 0;
  // Reads word by word; the two values are in kB. Without the file the loop never runs and both
  // stay 0.
  while (status >> key) {
    if (key == "VmRSS:" && status >> kb) m.resident = kb * 1024;
    if (key == "VmHWM:" && status >> kb) m.peak = kb * 1024;
  }
  return m;
}

void addStatsCommand(Driver& driver, StatsReporter extra) {
  Engine& engine = driver.engine();
  // The handler holds the engine by reference, so the engine must outlive its use.
  driver.addCommand("stats", [&engine, extra](const nlohmann::json&, nlohmann::json& reply) {
    int objects = 0;
    std::map<std::string, int, std::less<>> components;
    engine.forEachObject([&](Object& o) {
      ++objects;
      for (auto& c : o.components())
        if (c->alive()) ++components[std::string(c->typeName())];
    });
    reply["objects"] = objects;
    reply["components"] = components;
    // These zeros keep the keys in the reply when extra is empty or leaves them alone; it runs
    // afterwards and may overwrite them.
    reply["textures"] = 0;
    reply["textureBytes"] = 0;
    reply["sounds"] = 0;
    if (extra) extra(reply);
    ProcessMemory memory = processMemory();
    reply["residentBytes"] = memory.resident;
    reply["peakResidentBytes"] = memory.peak;
  });
}

}  // namespace engine
