/*
 * Turns log lines and events into trace records: info() and warning() echo their text, then go
 * through record(), which stamps each event with clock time and frame and passes it to the sinks,
 * stored first unless storing is off.
 */
#include "platform/core/log.h"

#include "platform/core/clock.h"
#include "platform/core/trace_event.h"
#include "platform/core/utf8.h"

namespace engine {

namespace {

// Texts come from files, addresses and names cut to length: whatever their
// bytes, the trace stays valid JSON.
void makeValid(nlohmann::json& j) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (!isValidUtf8(s)) j = escapeInvalidUtf8(s);
  } else if (j.is_structured()) {
    for (auto& item : j) makeValid(item);
  }
}

}  // namespace

Log::Log(const Clock& clock) : clock_(clock) {}

Log::~Log() = default;

void Log::info(std::string_view text) {
  if (echo_) std::fprintf(echo_, "%.*s\n", static_cast<int>(text.size()), text.data());
  record("log", {{"text", text}});
}

void Log::warning(std::string_view text) {
  if (echo_) std::fprintf(echo_, "warning: %.*s\n", static_cast<int>(text.size()), text.data());
  record("warning", {{"text", text}});
}

void Log::record(std::string event) { record(std::move(event), nlohmann::json::object()); }

void Log::record(std::string event, nlohmann::json fields) {
  // Done before storing or sending, because nlohmann's dump() throws on invalid UTF-8 by default.
  makeValid(fields);
  TraceEvent e{clock_.time(), clock_.frame(), std::move(event), std::move(fields)};
  // Without storage the event lives only for this call, so a sink must copy what it keeps.
  if (!keep_) {
    for (auto& sink : sinks_) sink(e);
    return;
  }
  events_.push_back(std::move(e));
  for (auto& sink : sinks_) sink(events_.back());
}

nlohmann::json Log::toJson(const TraceEvent& e) {
  nlohmann::json j = e.fields;
  // Set after the fields, so a field named t, frame or event gives way to the stamp.
  j["t"] = e.time;
  j["frame"] = e.frame;
  j["event"] = e.event;
  return j;
}

}  // namespace engine
