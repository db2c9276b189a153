// Frame, scene-load and preference-save costs of the engine core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Nudges its object a little every frame, as a typical per-frame behaviour does.
class Spinner : public engine::Behaviour {
 public:
  float speed = 1;
  void fields(engine::FieldVisitor& v) override { v("speed", speed); }
  void update() override {
    engine::Vec3 p = object().localPosition();
    // Scaling by the frame's delta makes speed units per second: at speed 0.5, a frame of 1/60 s
    // moves the object about 0.008 units.
    p.x += speed * clock().deltaTime();
    object().setLocalPosition(p);
  }
};

// Waits frame by frame for ever, like a long-running blink or loading loop.
class Waiter : public engine::Behaviour {
 public:
  void start() override { startSequence(loop()); }
  engine::Sequence loop() {
    // The sequence never finishes, so it still counts as running when BM_Frame1000Objects reads
    // the scheduler at the end.
    for (;;) co_await engine::wait(0.05);
  }
};

// A scratch directory with a fixed path, so two of these must not be alive at once: the first to
// go would delete the other's files. The benchmarks declare it before the engine or store, which
// makes it the last local destroyed.
struct Folder {
  fs::path path = fs::temp_directory_path() / "biryani-bench";
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement,
  // before an engine reads it.
  void write(const std::string& name, const json& j) const { std::ofstream(path / name) << j.dump(); }
};

// 1,000 objects in 100 groups of 10; 200 carry Spinner, 50 carry Waiter.
json thousandObjects() {
  json roots = json::array();
  // Numbers groups and children in one run, which keeps names unique: the group at g = 3 is
  // group30 and its children are obj31 to obj39.
  int made = 0;
  for (int g = 0; g < 100; ++g) {
    json group = {
        {"name", "group" + std::to_string(g)}, {"position", {g * 0.1, 0, 0}}, {"children", json::array()}};
    ++made;
    for (int c = 0; c < 9; ++c, ++made) {
      json child = {{"name", "obj" + std::to_string(made)}, {"position", {0, c * 0.1, 0}}};
      json comps = json::array();
      // Two children in each group spin, and the third waits in even groups only: 100 x 2 = 200
      // and 50 x 1 = 50.
      if (c < 2) comps.push_back({{"type", "Spinner"}, {"speed", 0.5}});
      if (c == 2 && g % 2 == 0) comps.push_back({{"type", "Waiter"}});
      child["components"] = comps;
      group["children"].push_back(child);
    }
    roots.push_back(group);
  }
  return {{"objects", roots}};
}

std::unique_ptr<engine::Engine> makeEngine(const Folder& folder) {
  engine::EngineSettings s;
  s.scenesDir = folder.path.string();
  auto e = std::make_unique<engine::Engine>(s);
  e->log().setEcho(nullptr);
  engine::installPlatform(*e);
  // The names must match the "type" strings written into the scene files.
  e->registry().add<Spinner>("Spinner");
  e->registry().add<Waiter>("Waiter");
  return e;
}

void BM_Frame1000Objects(benchmark::State& state) {
  Folder folder;
  folder.write("build.json", {{"scenes", {"Big"}}});
  folder.write("Big.json", thousandObjects());
  auto e = makeEngine(folder);
  // SkipWithError does not leave the function: the lines below still run, but the timed loop makes
  // no passes.
  if (!e->readProject().empty() || !e->openScene("Big").empty()) state.SkipWithError("scene did not load");
  int spinners = 0;
  e->forEachObject([&](engine::Object& o) { spinners += o.get<Spinner>() != nullptr; });
  e->step();  // starts
  for (auto _ : state) e->step();
  // A constant, not a count: change it together with thousandObjects.
  state.counters["objects"] = 1000;
  // Counts the Spinners alone; the Waiters show up under "sequences".
  state.counters["behaviours"] = spinners;
  state.counters["sequences"] = static_cast<double>(e->scheduler().runningSequences());
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

void BM_LoadScene500(benchmark::State& state) {
  Folder folder;
  json roots = json::array();
  for (int i = 0; i < 500; ++i)
    roots.push_back({{"name", "o" + std::to_string(i)},
                     {"tag", "Thing"},
                     {"position", {i * 0.01, 1, 0}},
                     {"rotation", {0, 0, i % 360}},
                     {"scale", {1, 1, 1}},
                     {"components", {{{"type", "Spinner"}, {"speed", 2}}}}});
  folder.write("build.json", {{"scenes", {"Five"}}});
  folder.write("Five.json", {{"objects", roots}});
  auto e = makeEngine(folder);
  if (!e->readProject().empty()) state.SkipWithError("no project");
  // One engine serves all passes, so each pass after the first reopens a scene that this engine
  // has already opened.
  for (auto _ : state) {
    std::string err = e->openScene("Five");
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

void BM_PrefsSave1000(benchmark::State& state) {
  Folder folder;
  engine::PrefStore store;
  store.open((folder.path / "prefs.json").string(), nullptr);
  for (int i = 0; i < 1000; ++i) store.set("key" + std::to_string(i), i);
  int n = 0;
  for (auto _ : state) {
    // key0 was filled with 0 and n is raised before use, so even the first pass stores a new
    // value, 1.
    store.set("key0", ++n);  // a change, so the save really writes
    if (!store.save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_PrefsSave1000)->Unit(benchmark::kMillisecond);

}  // namespace
