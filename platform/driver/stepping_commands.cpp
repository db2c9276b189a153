/*
 * Advances the game by a number of frames, by a span of time or until something happens. The three
 * handlers share one pattern: work out the limit first, then call stepFrame until it is reached or
 * the engine is asked to quit. They run whole frames, so a time limit is met at the first frame
 * boundary that reaches it.
 */
#include <functional>
#include <string>

#include "platform/core/trace_event.h"
#include "platform/driver/builtin_commands.h"
#include "platform/driver/driver.h"
#include "platform/driver/fields.h"

namespace engine {

using nlohmann::json;

namespace {

// Stepping commands give up after this much game time unless told otherwise.
constexpr double kDefaultTimeout = 60;

void stepFrames(Driver& driver, const json& r, json&) {
  std::int64_t frames = wholeField(r, "frames", 0, kMaxFrames, 1);
  for (std::int64_t i = 0; i < frames && !driver.engine().quitRequested(); ++i) driver.stepFrame();
}

void runSeconds(Driver& driver, const json& r, json&) {
  Engine& engine = driver.engine();
  // Counted in real seconds, the same as game seconds until the game is
  // paused: a paused game still runs its frames.
  double seconds = numberField(r, "seconds", 0, kMaxSeconds);
  // The small tolerance in the loop keeps rounding in the summed frame times from costing an extra
  // frame. With 0 seconds no frame runs.
  double end = engine.clock().realTime() + seconds;
  while (engine.clock().realTime() < end - kTimeEpsilon && !engine.quitRequested()) driver.stepFrame();
}

void runUntil(Driver& driver, const json& r, json&) {
  Engine& engine = driver.engine();
  double timeout = numberField(r, "timeout", 0, kMaxSeconds, kDefaultTimeout);
  double end = engine.clock().realTime() + timeout;
  std::function<bool()> met;
  std::string what;
  // When a request has both fields, the scene is awaited and the trace text ignored.
  if (r.contains("scene")) {
    std::string scene = textField(r, "scene");
    met = [&engine, scene] { return engine.sceneName() == scene; };
    what = "scene \"" + scene + "\"";
  } else if (r.contains("trace")) {
    std::string needle = textField(r, "trace");
    // Only events recorded after this point count, so an older line with the same text does not
    // end the wait.
    std::size_t from = engine.log().events().size();
    // The text and the start index are captured by value, because these locals are gone by the
    // time the loop below calls met.
    met = [&engine, needle, from] {
      const auto& events = engine.log().events();
      for (std::size_t i = from; i < events.size(); ++i)
        if (Log::toJson(events[i]).dump().find(needle) != std::string::npos) return true;
      return false;
    };
    what = "a trace event with \"" + needle + "\"";
  } else {
    throw DriverError("\"until\" needs \"scene\" or \"trace\"");
  }
  // The condition is tested before the deadline, so a scene that is already current succeeds
  // without a frame, and a match in the last allowed frame still counts.
  while (!met()) {
    if (engine.clock().realTime() >= end - kTimeEpsilon || engine.quitRequested())
      throw DriverError("timed out after " + std::to_string(timeout) + " s waiting for " + what);
    driver.stepFrame();
  }
}

constexpr NamedCommand kCommands[] = {{"step", stepFrames}, {"run", runSeconds}, {"until", runUntil}};

}  // namespace

void addSteppingCommands(Driver& driver) {
  for (const NamedCommand& c : kCommands) driver.addCommand(c.name, c.run);
}

}  // namespace engine
