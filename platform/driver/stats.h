// {"cmd": "stats"}: what the running game holds. The reply has "objects"
// (live objects of the scene and kept trees), "components" ({type: count}),
// "residentBytes" and "peakResidentBytes" of the process (0 where the
// system does not say), and whatever the extra reporter adds (the front
// end's textures and sounds).
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace engine {

class Driver;

using StatsReporter = std::function<void(nlohmann::json& reply)>;

void addStatsCommand(Driver& driver, StatsReporter extra = {});

// The process's resident and peak resident bytes (0 where the system does not say).
struct ProcessMemory {
  long long resident = 0;
  long long peak = 0;
};
ProcessMemory processMemory();

}  // namespace engine
