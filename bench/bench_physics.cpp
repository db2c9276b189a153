// The cost of our 2D physics layer over Box2D alone: 1,200 liquid particles
// (circles of radius 0.05) fall into a static U-shaped glass for 600 frames
// of 1/60 s. The engine run builds the level as a scene does (a glass body
// with collider children, particles copied from a resource template under a
// holder object) and steps whole frames; the Box2D run builds the same world
// by hand and steps it from the same accumulator. Only the frames are timed.
//
// A pile of circles is chaotic: the smallest difference in the order of
// operations gives another pile and another cost. So the Box2D run makes its
// bodies in the order the engine does (a particle is made where the template
// stands, then placed before the first step), and both runs report the sum
// of the particles' heights at the end: equal sums mean the same work.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/physics/physics_2d.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kColumns = 24, kRows = 50;  // 1,200 particles
constexpr float kRadius = 0.05f, kSpacing = 0.12f;
constexpr int kFrames = 600;
constexpr double kFrameTime = 1.0 / 60.0;

struct Wall {
  float x, y, width, height;
};
// The glass: a floor and two walls; the inside is 3 units wide.
constexpr Wall kGlass[] = {{0, -4.1f, 3.4f, 0.2f}, {-1.6f, -1.2f, 0.2f, 6.0f}, {1.6f, -1.2f, 0.2f, 6.0f}};

float particleX(int i) { return -1.38f + static_cast<float>(i % kColumns) * kSpacing; }
float particleY(int i) { return 0.5f + static_cast<float>(i / kColumns) * kSpacing; }

struct Folder {
  fs::path path = fs::temp_directory_path() / "biryani-bench-physics";
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
  void write(const std::string& name, const json& j) const { std::ofstream(path / name) << j.dump(); }
};

void writeLevel(const Folder& folder) {
  json walls = json::array();
  for (const Wall& w : kGlass)
    walls.push_back({{"name", "wall"},
                     {"position", {w.x, w.y, 0}},
                     {"components", {{{"type", "BoxCollider2D"}, {"size", {w.width, w.height}}}}}});
  json glass = {{"name", "Glass"},
                {"components", {{{"type", "RigidBody2D"}, {"bodyType", "static"}}}},
                {"children", walls}};
  folder.write("build.json", {{"scenes", {"Glass"}}});
  folder.write("Glass.json", {{"objects", {glass, {{"name", "Particles"}}}}});
  json particle = {{"name", "DynamicParticle"},
                   {"tag", "DynamicParticle"},
                   {"components",
                    {{{"type", "RigidBody2D"}, {"useAutoMass", true}},
                     {{"type", "CircleCollider2D"}, {"radius", kRadius}}}}};
  folder.write("resources.json", {{"templates", {particle}}});
}

void BM_PhysicsGlass_Engine(benchmark::State& state) {
  Folder folder;
  writeLevel(folder);
  std::int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineSettings settings;
    settings.scenesDir = folder.path.string();
    settings.fixedDelta = kFrameTime;
    auto e = std::make_unique<engine::Engine>(settings);
    e->log().setEcho(nullptr);
    engine::installPlatform(*e);
    if (auto err = e->readProject(); !err.empty()) state.SkipWithError(err.c_str());
    if (auto err = e->openScene("Glass"); !err.empty()) state.SkipWithError(err.c_str());
    engine::Object* holder = e->find("Particles");
    for (int i = 0; i < kColumns * kRows; ++i) {
      engine::Object* p = e->copyTemplate("DynamicParticle");
      p->setPosition({particleX(i), particleY(i), 0});
      p->setParent(holder);
    }
    auto& physics = *e->system<engine::Physics2D>();
    std::int64_t before = physics.stepCount();
    state.ResumeTiming();

    for (int f = 0; f < kFrames; ++f) e->step();

    state.PauseTiming();
    steps = physics.stepCount() - before;
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
    double heights = 0;
    for (auto& p : holder->children()) heights += p->position().y;
    state.counters["sumY"] = heights;
    e.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsGlass_Engine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PhysicsGlass_Box2D(benchmark::State& state) {
  std::int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef glassDef;
    b2Body* glass = world->CreateBody(&glassDef);
    for (const Wall& w : kGlass) {
      b2PolygonShape box;
      box.SetAsBox(w.width / 2, w.height / 2, {w.x, w.y}, 0);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.4f;
      glass->CreateFixture(&fd);
    }
    std::vector<b2Body*> particles;
    for (int i = 0; i < kColumns * kRows; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.angularDamping = 0.05f;
      b2Body* body = world->CreateBody(&bd);
      particles.push_back(body);
      b2CircleShape circle;
      circle.m_radius = kRadius;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.density = 1;
      fd.friction = 0.4f;
      body->CreateFixture(&fd);
    }
    for (int i = 0; i < kColumns * kRows; ++i) particles[i]->SetTransform({particleX(i), particleY(i)}, 0);
    state.ResumeTiming();

    // The same accumulator as the engine's: the frame time as the clock gives it.
    double accumulator = 0;
    std::int64_t n = 0;
    for (int f = 0; f < kFrames; ++f) {
      accumulator += static_cast<float>(kFrameTime);
      while (accumulator >= engine::Physics2D::kFixedStep - 1e-9) {
        world->Step(static_cast<float>(engine::Physics2D::kFixedStep), engine::Physics2D::kVelocityIterations,
                    engine::Physics2D::kPositionIterations);
        accumulator -= engine::Physics2D::kFixedStep;
        ++n;
      }
    }

    state.PauseTiming();
    steps = n;
    double heights = 0;
    for (b2Body* p : particles) heights += p->GetPosition().y;
    state.counters["sumY"] = heights;
    world.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsGlass_Box2D)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
