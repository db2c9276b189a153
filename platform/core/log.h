// Log lines and the trace: every observable event, stamped with the game
// time and frame at which it happened. Tests and tools read the trace
// through the driver; other modules add their own event kinds. The fields
// of an event are JSON, which only trace_event.h brings in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Clock;

struct TraceEvent;

class Log {
 public:
  explicit Log(const Clock& clock);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string_view text);
  void warning(std::string_view text);
  void record(std::string event);  // with no fields
  void record(std::string event, nlohmann::json fields);

  const std::vector<TraceEvent>& events() const { return events_; }
  // Every event as it is recorded (the driver's --trace file, the console).
  void onEvent(std::function<void(const TraceEvent&)> sink) { sinks_.push_back(std::move(sink)); }
  void setEcho(std::FILE* stream) { echo_ = stream; }  // log lines also go here
  // Off: events only go to the sinks (long soak runs, where the stored
  // trace would be the only thing that grows).
  void setKeepEvents(bool keep) { keep_ = keep; }

  static nlohmann::json toJson(const TraceEvent& e);

 private:
  const Clock& clock_;
  std::vector<TraceEvent> events_;
  std::vector<std::function<void(const TraceEvent&)>> sinks_;
  std::FILE* echo_ = stderr;
  bool keep_ = true;
};

}  // namespace engine
