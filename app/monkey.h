// Random play for soak runs: taps, drags, holds, touches and keys, weighted
// towards what reacts to input (UI widgets, colliders, objects with
// behaviours), across every scene. Every frame it checks the game's
// invariants; the same seed plays the same game.
//
//   Monkey monkey(driver, {.seconds = 120, .seed = 7, .prefsPath = path});
//   MonkeyResult r = monkey.run();   // r.broken empty: every invariant held
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Driver;
class Engine;
class Object;
struct TraceEvent;

struct MonkeySettings {
  double seconds = 120;   // game time to play
  unsigned seed = 0;      // the same seed plays the same input
  std::string prefsPath;  // the store file to check stays loadable; empty: none
  double sceneStay = 40;  // seconds in one scene before it presses back
  // Missing-object warnings already known and reported (texts they contain):
  // counted and listed, but they break no invariant, so that a new one does.
  std::vector<std::string> knownWarnings;
  double sceneLeave = 60;  // ... and before it loads the least visited scene itself
                           // (also done every 2 x sceneLeave, so that routes
                           // that go round in circles still reach every scene)
};

struct MonkeyResult {
  std::string broken;  // the invariant that broke, empty when all held
  std::int64_t brokenFrame = -1;
  std::int64_t frames = 0;
  std::int64_t actions = 0;
  std::set<std::string> scenes;  // visited
  std::size_t peakObjects = 0;
  double peakMegabytes = 0;  // the process's peak resident memory, when known
  int warnings = 0;          // warnings that break no invariant
  int knownWarnings = 0;     // of them, missing objects already known
  int quitsAvoided = 0;      // quits the game asked for, held back so play goes on
  bool gameQuit = false;     // the game quit in a way that could not be held back

  std::string summary(const MonkeySettings& s) const;  // one line
};

class Monkey {
 public:
  Monkey(Driver& driver, MonkeySettings settings);
  ~Monkey();
  MonkeyResult run();

 private:
  struct Target {
    Vec2 screen;
    bool draggable;  // a collider with a behaviour: presses and drags may move it
  };

  void act();
  void send(const std::string& line);
  void afterFrame();
  void onEvent(const TraceEvent& e);
  void breakInvariant(const std::string& what);
  void checkStore();
  std::vector<Target> targets() const;
  Vec2 freePoint();
  Vec2 near(Vec2 p, float spread);
  std::string point(Vec2 p) const;  // "x":..,"y":..,"space":"screen"
  std::uint32_t below(std::uint32_t n) { return n ? static_cast<std::uint32_t>(random_() % n) : 0; }
  float unit() { return static_cast<float>(random_() % 1000001) / 1e6f; }

  Driver& driver_;
  Engine& engine_;
  MonkeySettings settings_;
  MonkeyResult result_;
  std::mt19937 random_;
  std::map<std::string, std::size_t> firstCount_;  // live objects when a scene was first started
  std::map<std::string, int> visits_;
  std::set<std::string> seenWarnings_;
  double sceneSince_ = 0;
  double lastJump_ = 0;  // when it last loaded a scene itself
  bool pressedBack_ = false;
  bool pendingSceneCheck_ = false;
  bool stopping_ = false;
};

}  // namespace engine
