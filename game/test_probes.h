// A small behaviour for the engine's end-to-end tests and for trying out
// scene files by hand: it writes what happens to it into the trace and
// offers operations that reach the engine's services (scene loads, tween
// groups, the preference store).
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace engine {
class Engine;
}

namespace game {

class TraceProbe : public engine::Behaviour {
 public:
  std::string label = "probe";  // the first word of every line it logs
  std::string group;            // the tween group that StartGroup starts
  std::string nextScene;        // the scene that Next loads
  std::string key = "probe";    // the preference key that Store writes
  float tick = 0;               // > 0: logs "<label> tick N" every tick game seconds

  static void describe(engine::TypeBuilder<TraceProbe>& t);
  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;

  void start() override;
  void Echo(int n);  // logs "<label> echo N"
  void StartGroup();
  void Next();
  void Store(int value);

 private:
  engine::Sequence ticks();
  int echoes_ = 0;
  int ticks_ = 0;
};

void registerTestProbes(engine::Engine& engine);

}  // namespace game
