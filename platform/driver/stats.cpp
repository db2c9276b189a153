#include "platform/driver/stats.h"

#include <fstream>
#include <map>
#include <string>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace engine {

namespace {

// VmRSS and VmHWM of /proc/self/status, in bytes.
void readMemory(nlohmann::json& reply) {
  long long resident = 0, peak = 0;
  std::ifstream status("/proc/self/status");
  std::string key;
  long long kb = 0;
  while (status >> key) {
    if (key == "VmRSS:" && status >> kb) resident = kb * 1024;
    if (key == "VmHWM:" && status >> kb) peak = kb * 1024;
  }
  reply["residentBytes"] = resident;
  reply["peakResidentBytes"] = peak;
}

}  // namespace

void addStatsCommand(Driver& driver, StatsReporter extra) {
  Engine& engine = driver.engine();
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
    reply["textures"] = 0;
    reply["textureBytes"] = 0;
    reply["sounds"] = 0;
    if (extra) extra(reply);
    readMemory(reply);
  });
}

}  // namespace engine
