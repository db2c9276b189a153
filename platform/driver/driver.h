// The automation driver: JSON commands in, one JSON reply each out.
// The protocol is described in docs/driver.md.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace engine {

// Thrown by a command handler for a request it cannot carry out; the reply
// is {"ok": false, "error": message} and the game goes on.
struct DriverError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Driver {
 public:
  // A handler fills the reply (which already has "ok": true).
  using Command = std::function<void(const nlohmann::json& request, nlohmann::json& reply)>;
  // The same as a plain function, handed this driver.
  using CommandFunction = void (*)(Driver& driver, const nlohmann::json& request, nlohmann::json& reply);

  explicit Driver(Engine& engine);

  void addCommand(std::string name, Command command);
  void addCommand(std::string name, CommandFunction command);
  // How one frame is run: headless steps the engine; the window also draws.
  void setFrameRunner(std::function<void()> runFrame) { runFrame_ = std::move(runFrame); }
  // Where "click" aims: an object's centre (its sprite's bounds when it has one).
  void setCentreFinder(std::function<Vec3(const Object&)> centre) { centre_ = std::move(centre); }

  // One reply for any line, whatever its bytes.
  nlohmann::json handle(std::string_view line);
  // The reply as one line of JSON text.
  std::string reply(std::string_view line);
  // Reads lines until the input ends or a quit; the process exit code.
  int run(std::istream& in, std::ostream& out);
  bool quitting() const { return quit_; }
  // What the process exits with after the session: 0, or kExitUnsaved when
  // the quit's save of the preference store failed.
  static constexpr int kExitUnsaved = 3;
  int exitCode() const;

  // Helpers for commands of the game and of later modules.
  void stepFrame();
  // Points in the request's "space", range-checked (docs/driver.md).
  Vec2 readPoint(const nlohmann::json& request, const char* xKey, const char* yKey) const;
  Vec2 toScreen(const nlohmann::json& point, const nlohmann::json& request) const;
  Vec2 toScreen(const nlohmann::json& x, const nlohmann::json& y, const char* xKey, const char* yKey,
                const nlohmann::json& request) const;
  nlohmann::json describe(const Object& o) const;
  static nlohmann::json vec(Vec3 v) { return {v.x, v.y, v.z}; }
  Engine& engine() { return engine_; }
  // Where "click" would aim at the object, in world units.
  Vec3 centreOf(const Object& o) const { return centre_(o); }

 private:
  void quitSession();
  void stamp(nlohmann::json& reply) const;

  Engine& engine_;
  std::map<std::string, Command, std::less<>> commands_;
  std::function<void()> runFrame_;
  std::function<Vec3(const Object&)> centre_;
  bool quit_ = false;
};

// Writes a component's observable state as JSON.
nlohmann::json observeComponent(Component& c);

}  // namespace engine
