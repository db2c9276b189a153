// The pan stations' steps: a bowl that reaches the pan pours into it, a
// spoon held in the pan stirs it. The rows say which bowl and spoon does
// what, and Drag routes its drag frames and its release by them: a new bowl
// is one row of a pour table.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace engine {
class Behaviour;
class Engine;
class Object;
}  // namespace engine

namespace game {

// What a pour does besides the steps every pour has.
enum class PourExtra { None, Bubbles, FryLater, LeafRice };

struct PourRow {
  const char* bowl;
  float tilt;           // degrees about z while it pours
  const char* emitter;  // played as the pour begins
  const char* sound;    // played 0.5 s in
  const char* content;  // shrinks inside the bowl; null for none
  const char* layer;    // grows in the pan to (scale, scale, 0)
  float scale;
  PourExtra extra;
  const char* group;      // tween group started by the pour
  const char* alooGroup;  // the group instead for a variant with potato; null when the same
};

struct StirRow {
  const char* spoon;
  const char* finishFrame;  // the stirring clip's frame that ends stirring
  const char* firstGroup;
  const char* secondGroup;
  float stirScale;  // of "Mixing_layer" while stirring
  std::span<const char* const> fading;
};

std::span<const PourRow> mixingPours();
std::span<const PourRow> boilingPours();
const StirRow& mixingStir();
const StirRow& boilingStir();
const PourRow* pourRowFor(std::string_view bowl);  // null for a name of no row
const StirRow* stirRowFor(std::string_view spoon);

// Working state a Drag keeps for these steps.
struct PanMemory {
  bool stirred = false;  // the spoon has had a frame in the pan
  std::set<std::string, std::less<>> warned;
  std::map<const engine::Object*, std::uint64_t> stirTweens;  // the running scale tween of each
};

// The strict test against the box of the sprite of "pan", read anew.
bool overPan(engine::Behaviour& drag, engine::Vec2 point, PanMemory& memory);

// A bowl's drag frame after it has followed the pointer: the pour when it is over the pan.
void pourFrame(engine::Behaviour& drag, const PourRow& row, PanMemory& memory);
// A spoon's drag frame after it has followed the pointer: clamped to its
// line, and stirring while it is over the pan.
void stirFrame(engine::Behaviour& drag, const StirRow& row, engine::Vec3& pos2, PanMemory& memory);
// Where a released spoon goes: back to pos until it has stirred, then to pos2.
void releaseSpoon(engine::Behaviour& drag, engine::Vec3 pos, engine::Vec3 pos2, PanMemory& memory);

// A step is done: the sound of "done" and the emitter "pik". The names are
// for warnings about missing objects.
void partical(engine::Engine& engine, std::string_view who, std::string_view holder);

}  // namespace game
