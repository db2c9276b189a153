// A liquid level at its heaviest: N taps (1, 10 or 20: about 120, 1,200 and
// 2,400 drops) pour for 2 s over a U glass on the ground. The engine run
// loads a level scene built like the shipped ones (the real template and
// behaviours), starts its physics with a real stroke of about 60 segments
// through the drawing step, and then times 600 whole frames of 1/60 s. The
// Box2D run builds the same world by hand as the level has it at that moment
// (the glass gone dynamic, the finished line as one heavy body), spawns the
// same drops the same way and does by hand what the glass does to a counted
// drop. Compare the two only within one run: the machine's speed varies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_2d.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFrames = 600;
constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kSpawnFrames = 120;  // 2 s of one drop a frame
constexpr float kForceX = 40, kForceY = 0;
constexpr float kDropRadius = 0.08f, kDropMass = 2, kDropFriction = 0.02f, kDropDrag = 0.1f;
constexpr float kGlassX = 2, kGlassY = -3.025f, kGlassMass = 1000;
constexpr float kLineY = -2.0f, kLineStart = -8.0f, kSegment = 0.1f;
constexpr int kSegments = 60;

float tapX(int i) { return i == 0 ? kGlassX : -7.5f + 0.75f * static_cast<float>(i - 1); }
constexpr float kTapY = 1.8f;

struct Box {
  float x, y, w, h;
};
constexpr Box kGlassWalls[] = {
    {-0.86f, 0.02f, 0.12f, 1.9f}, {0.86f, 0.02f, 0.12f, 1.9f}, {0, -0.9f, 1.8f, 0.15f}};
constexpr Box kGlassFill = {0, -0.3f, 1.5f, 1.0f};
constexpr Box kGlassOut[] = {{-1.25f, -0.4f, 0.4f, 1.0f}, {1.25f, -0.4f, 0.4f, 1.0f}};
constexpr Box kGround = {0, -4.5f, 18.2f, 1.0f};
// Side walls keep every drop in the world, so both runs keep all their contacts.
constexpr Box kSides[] = {{-9.3f, 1, 0.4f, 12}, {9.3f, 1, 0.4f, 12}};

// The game's folders copied into a benchmark's own scenes folder: scene files
// may not reach outside their folder, through links neither.
void copySceneFolders(const fs::path& scenes, const fs::path& dir) {
  for (auto& entry : fs::directory_iterator(scenes)) {
    if (!entry.is_directory()) continue;
    fs::path to = dir / entry.path().filename();
    if (fs::is_symlink(to)) fs::remove(to);  // left by an earlier version of this benchmark
    fs::copy(entry.path(), to, fs::copy_options::recursive | fs::copy_options::update_existing);
  }
}

// A level file in the shipped form: shipped level 1 with its taps replaced.
fs::path writeLevel(int taps) {
  fs::path dir = fs::temp_directory_path() / ("biryani-bench-puzzle-" + std::to_string(taps));
  fs::create_directories(dir);
  fs::path scenes = BIRYANI_SOURCE_DIR "/scenes";
  copySceneFolders(scenes, dir);  // art, sounds, sprite collections
  fs::copy_file(scenes / "project.json", dir / "project.json", fs::copy_options::overwrite_existing);
  fs::copy_file(scenes / "resources.json", dir / "resources.json", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "build.json") << json({{"scenes", {"Bench"}}}).dump();
  json level = json::parse(std::ifstream(scenes / "1.json"));
  json objects = json::array();
  json tap;
  for (json& o : level["objects"]) {
    std::string name = o.value("name", std::string());  // template places have no name
    if (name == "Tap1") tap = o;
    if (name.rfind("Tap", 0) == 0 || name.rfind("Wall", 0) == 0 || name.rfind("Hint", 0) == 0) continue;
    objects.push_back(o);
  }
  for (const Box& side : kSides)
    objects.push_back({{"name", side.x < 0 ? "LeftSide" : "RightSide"},
                       {"position", {side.x, side.y}},
                       {"components", {{{"type", "BoxCollider2D"}, {"size", {side.w, side.h}}}}}});
  for (int i = 0; i < taps; ++i) {
    json t = tap;
    t["name"] = "Tap" + std::to_string(i + 1);
    t["position"] = {tapX(i), kTapY};
    for (json& c : t["components"])
      if (c["type"] == "ParticleGenerator") c["particleForce"] = {kForceX, kForceY, 0};
    objects.push_back(t);
  }
  level["objects"] = objects;
  std::ofstream(dir / "Bench.json") << level.dump();
  return dir;
}

std::unique_ptr<engine::Engine> openLevel(const fs::path& dir, std::string& error) {
  engine::EngineSettings settings;
  settings.scenesDir = dir.string();
  settings.fixedDelta = kFrameTime;
  auto e = std::make_unique<engine::Engine>(settings);
  e->log().setEcho(nullptr);
  engine::installPlatform(*e);
  game::registerGame(*e);
  error = e->readProject();
  if (error.empty()) error = e->openScene("Bench");
  return e;
}

// The stroke, through the input as a finger draws it; released, it starts the level.
void drawLine(engine::Engine& e) {
  engine::View view = e.view();
  auto at = [&](float x) { return view.worldToScreen({x, kLineY, 0}); };
  e.step();
  e.input().setPointer(true, at(kLineStart));
  e.step();
  for (int i = 0; i <= kSegments; ++i) {
    e.input().setPointer(true, at(kLineStart + kSegment * static_cast<float>(i)));
    e.step();
  }
  e.input().setPointer(false, at(kLineStart + kSegment * kSegments));
  e.step();
}

void BM_LiquidLevel_Engine(benchmark::State& state) {
  int taps = static_cast<int>(state.range(0));
  fs::path dir = writeLevel(taps);
  for (auto _ : state) {
    state.PauseTiming();
    std::string error;
    auto e = openLevel(dir, error);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    drawLine(*e);
    state.ResumeTiming();

    for (int f = 0; f < kFrames; ++f) e->step();

    state.PauseTiming();
    state.counters["drops"] =
        static_cast<double>(e->findWithTag("DynamicParticle").size() + e->findWithTag("InGlassWater").size());
    state.counters["inGlass"] = static_cast<double>(e->findWithTag("InGlassWater").size());
    double heights = 0;
    for (const char* tag : {"DynamicParticle", "InGlassWater"})
      for (engine::Object* d : e->findWithTag(tag)) heights += d->position().y;
    state.counters["sumY"] = heights;
    e.reset();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LiquidLevel_Engine)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

// The engine's rule for a set mass: the shapes keep the centre and the spread.
void setMass(b2Body* body, float mass) {
  b2MassData md;
  body->GetMassData(&md);
  float centreSq = b2Dot(md.center, md.center);
  float spread = md.I - md.mass * centreSq;
  md.I = (md.mass > 0 ? spread * mass / md.mass : 0) + mass * centreSq;
  md.mass = mass;
  body->SetMassData(&md);
}

b2Fixture* addBox(b2Body* body, const Box& b, float friction, bool sensor, float angle = 0) {
  b2PolygonShape shape;
  shape.SetAsBox(b.w / 2, b.h / 2, {b.x, b.y}, angle);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.density = 1;
  fd.friction = friction;
  fd.isSensor = sensor;
  return body->CreateFixture(&fd);
}

// What GlassFill and GlassOut do, collected during the step and applied after it.
struct GlassContacts : b2ContactListener {
  b2Fixture* fill = nullptr;
  std::set<b2Fixture*> outs;
  std::vector<b2Body*> entered, left;
  void BeginContact(b2Contact* c) override {
    b2Fixture* a = c->GetFixtureA();
    b2Fixture* b = c->GetFixtureB();
    for (int k = 0; k < 2; ++k, std::swap(a, b)) {
      if (a == fill) entered.push_back(b->GetBody());
      if (outs.count(a)) left.push_back(b->GetBody());
    }
  }
};

void BM_LiquidLevel_Box2D(benchmark::State& state) {
  int taps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    b2World world(b2Vec2(0, -9.81f));
    GlassContacts contacts;
    world.SetContactListener(&contacts);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    addBox(ground, kGround, 0.4f, false);
    for (const Box& side : kSides) {
      b2BodyDef sideDef;
      addBox(world.CreateBody(&sideDef), side, 0.4f, false);
    }

    b2BodyDef glassDef;
    glassDef.type = b2_dynamicBody;
    glassDef.position = {kGlassX, kGlassY};
    glassDef.angularDamping = 2;
    b2Body* glass = world.CreateBody(&glassDef);
    for (const Box& w : kGlassWalls) addBox(glass, w, 0.2f, false);
    contacts.fill = addBox(glass, kGlassFill, 0.4f, true);
    for (const Box& o : kGlassOut) contacts.outs.insert(addBox(glass, o, 0.4f, true));
    setMass(glass, kGlassMass);

    b2BodyDef lineDef;
    lineDef.type = b2_dynamicBody;
    lineDef.bullet = true;
    lineDef.angularDamping = 0.05f;
    b2Body* line = world.CreateBody(&lineDef);
    for (int i = 0; i < kSegments; ++i)
      addBox(line, {kLineStart + kSegment * (static_cast<float>(i) + 0.5f), kLineY, kSegment, 0.05f}, 0.4f,
             false);
    setMass(line, 500 * kSegments * kSegment * 0.1f);  // read while the segments were 0.1 high

    std::set<b2Body*> counted;
    std::uint32_t random = 0x9e3779b9u;
    auto jitter = [&] {
      random ^= random << 13;
      random ^= random >> 17;
      random ^= random << 5;
      return static_cast<float>((static_cast<double>(random) / 4294967295.0 * 2 - 1) * 0.001);
    };
    state.ResumeTiming();

    double accumulator = 0;
    for (int f = 0; f < kFrames; ++f) {
      if (f < kSpawnFrames) {
        for (int t = 0; t < taps; ++t) {
          b2BodyDef bd;
          bd.type = b2_dynamicBody;
          bd.fixedRotation = true;
          bd.linearDamping = kDropDrag;
          bd.angularDamping = 0.05f;
          b2Body* drop = world.CreateBody(&bd);
          b2CircleShape circle;
          circle.m_radius = kDropRadius;
          b2FixtureDef fd;
          fd.shape = &circle;
          fd.density = 1;
          fd.friction = kDropFriction;
          drop->CreateFixture(&fd);
          setMass(drop, kDropMass);
          drop->SetTransform({tapX(t) + jitter(), kTapY + jitter()}, 0);
          drop->ApplyForceToCenter({kForceX, kForceY}, true);
        }
      }
      accumulator += static_cast<float>(kFrameTime);
      while (accumulator >= engine::Physics2D::kFixedStep - 1e-9) {
        world.Step(static_cast<float>(engine::Physics2D::kFixedStep), engine::Physics2D::kVelocityIterations,
                   engine::Physics2D::kPositionIterations);
        accumulator -= engine::Physics2D::kFixedStep;
        for (b2Body* d : contacts.entered) {
          if (d == line || d == ground || !counted.insert(d).second) continue;
          d->SetGravityScale(0.3f);
          d->SetLinearVelocity(0.25f * d->GetLinearVelocity());
        }
        for (b2Body* d : contacts.left)
          if (counted.count(d)) d->SetGravityScale(1);
        contacts.entered.clear();
        contacts.left.clear();
      }
    }

    state.PauseTiming();
    state.counters["drops"] = static_cast<double>(world.GetBodyCount() - 5);
    state.counters["inGlass"] = static_cast<double>(counted.size());
    double heights = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody && b != glass && b != line) heights += b->GetPosition().y;
    state.counters["sumY"] = heights;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LiquidLevel_Box2D)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

// The level menu with 100 buttons (the shipped menu's first button repeated)
// over a store that already holds what the menu writes and a star count for
// every level: from the load request to the end of the menu's first frame.
void BM_LoadLevelMenu100(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / "biryani-bench-menu";
  fs::create_directories(dir);
  fs::path scenes = BIRYANI_SOURCE_DIR "/scenes";
  copySceneFolders(scenes, dir);
  for (const char* f : {"project.json", "resources.json"})
    fs::copy_file(scenes / f, dir / f, fs::copy_options::overwrite_existing);
  json menu = json::parse(std::ifstream(scenes / "LevelMenu.json"));
  json* list = nullptr;
  std::function<void(json&)> look = [&](json& o) {
    if (o.value("name", "") == "LevelList") list = &o;
    if (o.contains("children"))
      for (json& c : o["children"]) look(c);
  };
  for (json& o : menu["objects"]) look(o);
  if (!list) {
    state.SkipWithError("the menu has no LevelList");
    return;
  }
  json button = (*list)["children"][0];
  (*list)["children"] = json::array();
  for (int i = 1; i <= 100; ++i) {
    json b = button;
    b["name"] = std::to_string(i);
    (*list)["children"].push_back(b);
  }
  std::ofstream(dir / "LevelMenu.json") << menu.dump();
  std::ofstream(dir / "Start.json") << json({{"objects", json::array()}}).dump();
  std::ofstream(dir / "build.json") << json({{"scenes", {"Start", "LevelMenu"}}}).dump();
  fs::path prefs = dir / "prefs.json";
  json stored = json::object();
  for (int k = 0; k <= 100; ++k) {
    stored[std::to_string(k)] = 1;
    stored["Star" + std::to_string(k)] = k % 4;
  }
  std::ofstream(prefs) << stored.dump();

  bool saved = false;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineSettings settings;
    settings.scenesDir = dir.string();
    auto e = std::make_unique<engine::Engine>(settings);
    e->log().setEcho(nullptr);
    engine::installPlatform(*e);
    game::registerGame(*e);
    std::string error = e->readProject();
    e->prefs().open(prefs.string(), &e->log());
    if (error.empty()) error = e->openScene("Start");
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    e->step();
    auto before = fs::last_write_time(prefs);
    state.ResumeTiming();

    e->loadScene("LevelMenu");
    e->step();  // the load takes effect at the end of this frame
    e->step();  // the menu's first frame

    state.PauseTiming();
    saved = saved || fs::last_write_time(prefs) != before || e->sceneName() != "LevelMenu";
    e.reset();
    state.ResumeTiming();
  }
  state.counters["savedOrFailed"] = saved;
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadLevelMenu100)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
