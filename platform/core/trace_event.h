// One event of the trace (see log.h), its fields as JSON: what the driver,
// the trace file and tests read. Behaviours only write log lines.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct TraceEvent {
  double time = 0;
  std::int64_t frame = 0;
  std::string event;      // "log", "warning", "scene-request", ...
  nlohmann::json fields;  // the event's own fields, an object
};

}  // namespace engine
