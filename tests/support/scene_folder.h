// Test helpers: a temporary scenes folder that tests write scene files
// into, and an engine built on it with every module and game type installed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/trace_event.h"

namespace testing_support {

class SceneFolder {
 public:
  SceneFolder();  // a fresh folder with a build.json listing no scenes
  ~SceneFolder();
  SceneFolder(const SceneFolder&) = delete;
  SceneFolder& operator=(const SceneFolder&) = delete;

  const std::string& path() const { return path_; }
  // Writes NAME.json and adds NAME to the build order (in call order).
  void addScene(const std::string& name, const nlohmann::json& scene, bool inBuildOrder = true);
  void writeFile(const std::string& relative, const std::string& text);
  void writeProject(const nlohmann::json& project);      // project.json
  void writeResources(const nlohmann::json& templates);  // {"templates": [...]}
  // A plain SVG rectangle of the given pixel size, for sprite fields.
  void writeSvg(const std::string& relative, int width, int height);

 private:
  void writeBuild();
  std::string path_;
  std::vector<std::string> build_;
};

// The whole of a file, as bytes ("" when it cannot be read).
std::string slurp(const std::string& path);

struct EngineOptions {
  double dt = 1.0 / 60.0;
  std::string rewarded = "granted";
};

// An engine over the folder, with every module and the game installed,
// its project read. The store is in memory unless a test opens a file.
std::unique_ptr<engine::Engine> makeEngine(const SceneFolder& folder, EngineOptions options = {});

// Writes a scene of these objects, makes an engine over the folder and opens
// the scene (a test failure when it does not load).
std::unique_ptr<engine::Engine> openObjects(SceneFolder& folder, const std::string& scene,
                                            const std::vector<nlohmann::json>& objects,
                                            EngineOptions options = {});

// Steps whole frames until the given real seconds have passed (game seconds
// too, unless the game is paused meanwhile).
void runFor(engine::Engine& engine, double seconds);

// Trace events of a kind, in order; those whose field holds the value; the
// game time of the first of those (-1 when there is none).
std::vector<engine::TraceEvent> eventsOf(const engine::Engine& engine, const std::string& kind);
std::vector<engine::TraceEvent> eventsWith(const engine::Engine& engine, const std::string& kind,
                                           const std::string& key, const nlohmann::json& value);
double timeOf(const engine::Engine& engine, const std::string& kind, const std::string& key,
              const nlohmann::json& value);
bool hasLog(const engine::Engine& engine, const std::string& text);

// Runs the biryani binary with the given flags and standard input; returns
// its exit code and fills out with its standard output.
int runBiryani(const std::string& flags, const std::string& input, std::string& out);

}  // namespace testing_support
