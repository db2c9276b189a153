// A liquid level at its heaviest, twice: once as the game plays it and once
// as the same world in bare Box2D, for the benchmark that compares them.
//
// The level is shipped level 1 with its taps replaced by N taps (pouring
// sideways) and two side walls that keep every drop in the world. The game
// opens it, a finger draws a straight line of 60 segments and lets go, and
// the pour runs. The bare copy reads the same level file and template and
// makes the very Box2D calls the engine makes, in the same order: the bodies
// of the load, the bodies and fixtures the stroke makes and removes, the line
// becoming one heavy body, the glass turning dynamic, each drop's creation
// and its move to the tap at the next step, and what the glass does to a
// drop it counts. Box2D's results depend on that order (proxy ids, pairs,
// contacts), so with it the two runs give the same drops in the same places.
#pragma once

#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace liquid {

constexpr double kFrameTime = 1.0 / 60.0;

// The game's folders copied into a scenes folder of its own: scene files
// may not reach outside their folder, through links neither.
void copySceneFolders(const std::filesystem::path& scenes, const std::filesystem::path& dir);
// Writes the level ("Bench.json") with its project and art into dir.
void writeLevel(const std::filesystem::path& dir, int taps);
// The same with the taps in rows of up to 20 (each led by one over the glass,
// which wins the level), higher up, each row above the last.
void writeRowsLevel(const std::filesystem::path& dir, int taps);
// The game over that folder with the level open; error says why not.
std::unique_ptr<engine::Engine> openLevel(const std::filesystem::path& dir, std::string& error);
// The stroke, through the input as a finger draws it; released, it starts the level.
void drawLine(engine::Engine& e);

struct Drops {
  std::vector<b2Vec2> positions;  // sorted by x, then y
  int inGlass = 0;                // counted by the glass
};
Drops dropsOf(engine::Engine& e);

// The same level in bare Box2D, from the level file and the game's templates.
class BareLevel {
 public:
  BareLevel(const std::filesystem::path& levelFile, const std::filesystem::path& resourcesFile);
  ~BareLevel();
  BareLevel(const BareLevel&) = delete;
  BareLevel& operator=(const BareLevel&) = delete;

  // Not empty when the level holds something this copy does not make.
  const std::string& error() const;
  // The frames of the stroke, from the level's first frame to the release.
  void drawLine();
  void frame();  // one frame of the pour
  // The most drops the level holds (the game's LiveDrops cap): taps stop at it.
  void setCap(int drops);
  Drops drops() const;
  std::int64_t stepCount() const;
  int bodyCount() const;
  int contactCount() const;

 private:
  struct World;
  std::unique_ptr<World> w_;
};

// Steps the engine and the bare world the same number of frames, taking
// turns in alternating order so neither always runs on a warm cache; the
// time each spent.
struct SideBySide {
  std::chrono::steady_clock::duration engine{}, box2d{};
};
SideBySide stepSideBySide(engine::Engine& e, BareLevel& bare, int frames);

// The level of that folder opened both ways; error says why either failed.
struct BothLevels {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<BareLevel> bare;
};
BothLevels openBoth(const std::filesystem::path& dir, std::string& error);

}  // namespace liquid
