/*
 * Gives tests a scenes folder on disk, engines built over it, and ways to read the trace or run
 * the binary. SceneFolder keeps build.json in step with build_, and openObjects chains the usual
 * path: write the scene, make the engine, open the scene. The trace helpers stack up, with timeOf
 * on eventsWith and that on eventsOf, and all return copies.
 */
#include "tests/support/scene_folder.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game.h"
#include "platform/platform.h"

namespace testing_support {

namespace fs = std::filesystem;

SceneFolder::SceneFolder() {
  std::string pattern = (fs::temp_directory_path() / "biryani-test-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern itself, so it needs a writable string, and made points
  // into it; path_ takes a copy before pattern goes.
  char* made = mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("cannot make a temporary folder");
  path_ = made;
  writeBuild();
}

SceneFolder::~SceneFolder() {
  // With an error code remove_all reports a failed removal without throwing, which would end the
  // process from a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void SceneFolder::writeFile(const std::string& relative, const std::string& text) {
  fs::path p = fs::path(path_) / relative;
  // An output stream creates no folders, so "art/wide.svg" needs "art" made first.
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

void SceneFolder::addScene(const std::string& name, const nlohmann::json& scene, bool inBuildOrder) {
  writeFile(name + ".json", scene.dump(2));
  if (inBuildOrder) {
    // The whole list is rewritten each time: after "A" and "B" build.json holds both in that
    // order, and a name added twice is listed twice.
    build_.push_back(name);
    writeBuild();
  }
}

void SceneFolder::writeProject(const nlohmann::json& project) { writeFile("project.json", project.dump(2)); }

void SceneFolder::writeResources(const nlohmann::json& templates) {
  writeFile("resources.json", nlohmann::json{{"templates", templates}}.dump(2));
}

void SceneFolder::writeSvg(const std::string& relative, int width, int height) {
  writeFile(relative, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                          "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                          std::to_string(width) + " " + std::to_string(height) + "\"><rect width=\"" +
                          std::to_string(width) + "\" height=\"" + std::to_string(height) +
                          "\" fill=\"#f80\"/></svg>\n");
}

void SceneFolder::writeBuild() { writeFile("build.json", nlohmann::json{{"scenes", build_}}.dump()); }

std::unique_ptr<engine::Engine> makeEngine(const SceneFolder& folder, EngineOptions options) {
  engine::EngineSettings settings;
  settings.scenesDir = folder.path();
  settings.fixedDelta = options.dt;
  auto e = std::make_unique<engine::Engine>(settings);
  e->log().setEcho(nullptr);
  engine::PlatformOptions platform;
  platform.rewardedOutcome = options.rewarded.c_str();
  engine::installPlatform(*e, platform);
  game::registerGame(*e);
  std::string err = e->readProject();
  EXPECT_EQ(err, "");
  return e;
}

std::unique_ptr<engine::Engine> openObjects(SceneFolder& folder, const std::string& scene,
                                            const std::vector<nlohmann::json>& objects,
                                            EngineOptions options) {
  folder.addScene(scene, {{"objects", objects}});
  auto e = makeEngine(folder, options);
  EXPECT_EQ(e->openScene(scene), "");
  return e;
}

// Part frames round up: 0.02 s at 1/60 s a frame takes two steps. The epsilon stops rounding from
// adding one: if 30 frames sum to a hair under 0.5 s, no 31st is run.
void runFor(engine::Engine& engine, double seconds) {
  // Real seconds: a paused game still runs its frames.
  double end = engine.clock().realTime() + seconds;
  while (engine.clock().realTime() < end - engine::kTimeEpsilon) engine.step();
}

std::vector<engine::TraceEvent> eventsOf(const engine::Engine& engine, const std::string& kind) {
  std::vector<engine::TraceEvent> out;
  for (auto& e : const_cast<engine::Engine&>(engine).log().events())
    if (e.event == kind) out.push_back(e);
  return out;
}

std::vector<engine::TraceEvent> eventsWith(const engine::Engine& engine, const std::string& kind,
                                           const std::string& key, const nlohmann::json& value) {
  std::vector<engine::TraceEvent> out;
  // contains is asked first because indexing a missing key would insert a null, and a search for
  // null would then match events that lack the field.
  for (auto& e : eventsOf(engine, kind))
    if (e.fields.contains(key) && e.fields[key] == value) out.push_back(e);
  return out;
}

double timeOf(const engine::Engine& engine, const std::string& kind, const std::string& key,
              const nlohmann::json& value) {
  auto found = eventsWith(engine, kind, key, value);
  return found.empty() ? -1 : found.front().time;
}

bool hasLog(const engine::Engine& engine, const std::string& text) {
  for (auto& e : eventsOf(engine, "log"))
    if (e.fields.value("text", "") == text) return true;
  return false;
}

int runBiryani(const std::string& flags, const std::string& input, std::string& out) {
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's input.
  fs::path in = fs::temp_directory_path() / ("biryani-in-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(in) << input;
  // BIRYANI_BINARY in the environment runs another build of the game (the web one under node).
  const char* other = std::getenv("BIRYANI_BINARY");
  // A variable that is set but empty falls back to the built-in path. The shell splits the
  // command, so the value may hold a program and its arguments.
  std::string binary = other && *other ? other : BIRYANI_BINARY;
  std::string command = binary + " " + flags + " < " + in.string() + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  out.clear();
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // pclose waits for the end and gives a wait status, from which the exit code must be taken; an
  // end by signal becomes -1.
  int status = pclose(pipe);
  fs::remove(in);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // Copies the stream buffer as it is, line ends and zero bytes included; a file that did not open
  // adds nothing, which leaves "".
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
