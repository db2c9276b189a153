// A puzzle level file, mutated with its structure in mind: the numbers that
// reach the physics (positions, scales, sizes, masses, materials, tween
// targets, the oscillators' amplitudes and speeds) take huge, tiny,
// negative and out-of-float values, and objects are deleted or duplicated
// (a tap copied many times). Each input is built by the real builder over
// the game's scenes folder, a line is drawn across it (which opens the taps
// and wakes the glass) and it runs for a few seconds; every body must stay
// inside the physics bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "platform/core/physics_bounds.h"
#include "platform/core/trace_event.h"
#include "platform/driver/driver.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/platform.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using nlohmann::json;

// The fields whose numbers reach the physics, wherever they appear.
const char* const kPhysicsFields[] = {
    "position",   "rotation",
    "scale",      "size",
    "radius",     "offset",
    "centre",     "mass",
    "density",    "friction",
    "bounciness", "gravityScale",
    "linearDrag", "angularDrag",
    "Distance",   "MovementFrequency",
    "AngleLimit", "RotationFrequency",
    "ScaleLimit", "ScaleFrequency",
    "to",         "duration",
    "delay",
};

const double kValues[] = {
    0,     -0.0,  1,      -1,     0.5,     1e-3,    1e-4,    1e-7,    1e-30,    1e-45,        1e-320,
    99999, 1e5,   100001, -1e5,   -100001, 1e6,     1000001, -1e6,    3000,     1e9,          1e10,
    1e30,  -1e30, 1e38,   3.4e38, 3.5e38,  -3.5e38, 1e39,    1.7e308, -1.7e308, 4294967296.0, 2147483648.0};

bool isPhysicsField(const std::string& key) {
  for (const char* f : kPhysicsFields)
    if (key == f) return true;
  return false;
}

struct Targets {
  std::vector<json*> numbers;  // numbers inside physics fields
  std::vector<json*> lists;    // lists of objects ("objects", "children")
};

void collectNumbers(json& v, Targets& t) {
  if (v.is_number()) t.numbers.push_back(&v);
  if (v.is_array())
    for (json& e : v) collectNumbers(e, t);
}

void collect(json& v, Targets& t) {
  if (v.is_object()) {
    for (auto& [key, value] : v.items()) {
      if (isPhysicsField(key)) collectNumbers(value, t);
      if ((key == "objects" || key == "children" || key == "tweens") && value.is_array())
        t.lists.push_back(&value);
      collect(value, t);
    }
  } else if (v.is_array()) {
    for (json& e : v) collect(e, t);
  }
}

std::size_t countObjects(const json& v) {
  std::size_t n = v.is_object() && v.contains("name") ? 1 : 0;
  if (v.is_object() || v.is_array())
    for (const json& e : v) n += countObjects(e);
  return n;
}

// One structural change; false when the document offers none.
bool mutate(json& doc, std::mt19937& rng) {
  Targets t;
  collect(doc, t);
  unsigned kind = rng() % 10;
  if (kind < 7 && !t.numbers.empty()) {
    json& n = *t.numbers[rng() % t.numbers.size()];
    unsigned how = rng() % 4;
    if (how == 0) {
      n = kValues[rng() % std::size(kValues)];
    } else if (how == 1) {
      double scale = kValues[rng() % std::size(kValues)];
      n = n.get<double>() * scale;
    } else if (how == 2) {
      n = -n.get<double>();
    } else {
      n = n.get<double>() + static_cast<double>(static_cast<int>(rng() % 2001) - 1000);
    }
    return true;
  }
  if (t.lists.empty()) return false;
  json& list = *t.lists[rng() % t.lists.size()];
  if (list.empty()) return false;
  std::size_t at = rng() % list.size();
  if (kind == 7) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
  }
  // Duplicates, several at once (many taps), within what a run can afford.
  if (countObjects(doc) > 2000) return false;
  unsigned copies = 1 + rng() % 8;
  json copy = list[at];
  for (unsigned i = 0; i < copies; ++i) list.push_back(copy);
  return true;
}

bool insideBounds(engine::Engine& engine, std::string& what) {
  bool ok = true;
  engine.forEachObject([&](engine::Object& o) {
    if (!ok) return;
    if (auto* rb = o.get<engine::RigidBody2D>(); rb && rb->alive()) {
      engine::Vec2 p = rb->position();
      if (!engine::within(p, engine::PhysicsBounds::kMaxCoordinate)) {
        ok = false;
        what = "the body of \"" + o.name() + "\" is at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
               ")";
      }
    }
  });
  return ok;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::mt19937 rng(seed);
  json doc = json::parse(data, data + size, nullptr, false);
  bool bytes = rng() % 8 == 0;
  if (doc.is_discarded() || !doc.is_object() || bytes) return LLVMFuzzerMutate(data, size, maxSize);
  bool changed = false;
  unsigned rounds = 1 + rng() % 3;
  for (unsigned i = 0; i < rounds; ++i) changed = mutate(doc, rng) || changed;
  if (!changed) return LLVMFuzzerMutate(data, size, maxSize);
  std::string text = doc.dump();
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string scenes = fuzzing::sourceDir() + "/scenes";
  static std::unique_ptr<engine::Engine> engine = fuzzing::makeEngine(scenes);
  static const std::string file = fuzzing::scratch() + "/Fuzzed.json";
  fuzzing::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  if (std::string err = engine->openSceneFile(file); err.empty()) {
    engine::Driver driver(*engine);
    engine::installPlatformCommands(driver);
    game::registerGameCommands(driver);
    // A line across the middle starts the level: taps open, the glass falls.
    driver.reply(R"({"cmd":"drag","from":[-6,1.5],"to":[6,0.5],"frames":12})");
    for (int i = 0; i < 150 && !engine->quitRequested(); ++i) {
      engine->step();
      std::string what;
      if (i % 30 == 29 && !insideBounds(*engine, what)) fuzzing::fail("out of the physics bounds: " + what);
    }
  }
  if (engine->quitRequested()) engine = fuzzing::makeEngine(scenes);
  fuzzing::checkTrace(*engine);
  if (engine->log().events().size() > 10000) engine = fuzzing::makeEngine(scenes);
  return 0;
}
