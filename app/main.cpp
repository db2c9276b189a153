// biryani: the game in a window, or headless for tests and tools.
//
//   biryani                          play in a window
//   biryani --headless --driver      drive it with JSON lines on stdin
//   biryani --headless --script F    the same lines from a file
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/options.h"
#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"

namespace {

// SDL's per-user folder for the store, unless --prefs names a file.
std::string defaultPrefsPath() {
  char* folder = SDL_GetPrefPath("BiryaniStudio", "biryani");
  if (!folder) return "prefs.json";
  std::string path = std::string(folder) + "prefs.json";
  SDL_free(folder);
  return path;
}

int runHeadless(engine::Engine& engine, const app::Options& options) {
  if (options.driver || !options.script.empty()) {
    engine::Driver driver(engine);
    engine::installPlatformCommands(driver);
    game::registerGameCommands(driver);
    if (!options.script.empty()) {
      std::ifstream script(options.script);
      if (!script) {
        std::fprintf(stderr, "biryani: cannot read script %s\n", options.script.c_str());
        return 2;
      }
      return driver.run(script, std::cout);
    }
    return driver.run(std::cin, std::cout);
  }
  // No driver: run the game on its own for a while (forever when 0).
  while (!engine.quitRequested() &&
         (options.seconds <= 0 || engine.clock().time() < options.seconds - engine::kTimeEpsilon))
    engine.step();
  engine.quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  if (std::string err = app::parseOptions(argc, argv, options); !err.empty()) {
    std::fprintf(stderr, "biryani: %s\n%s", err.c_str(), app::usage());
    return 2;
  }
  if (options.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }

  engine::EngineSettings settings;
  settings.scenesDir = options.scenesDir;
  settings.fixedDelta = options.dt;
  settings.seed = options.seed;
  engine::Engine engine(settings);
  engine::PlatformOptions platformOptions;
  platformOptions.rewardedOutcome = options.rewarded.c_str();
  engine::installPlatform(engine, platformOptions);
  game::registerGame(engine);

  std::ofstream traceFile;
  if (!options.trace.empty()) {
    traceFile.open(options.trace, std::ios::app);
    if (!traceFile) {
      std::fprintf(stderr, "biryani: cannot write trace file %s\n", options.trace.c_str());
      return 2;
    }
    engine.log().onEvent([&traceFile](const engine::TraceEvent& e) {
      traceFile << engine::Log::toJson(e).dump() << "\n";
      traceFile.flush();
    });
  }

  if (std::string err = engine.readProject(); !err.empty()) {
    std::fprintf(stderr, "biryani: %s\n", err.c_str());
    return 1;
  }
  engine.prefs().open(options.prefs.empty() ? defaultPrefsPath() : options.prefs, &engine.log());

  std::string first = options.scene;
  if (first.empty()) {
    if (engine.buildOrder().empty()) {
      std::fprintf(stderr, "biryani: the build order in %s/build.json is empty\n", options.scenesDir.c_str());
      return 1;
    }
    first = engine.buildOrder().front();
  }
  if (std::string err = engine.openScene(first); !err.empty()) {
    std::fprintf(stderr, "biryani: cannot start in scene \"%s\": %s\n", first.c_str(), err.c_str());
    return 2;
  }
  return runHeadless(engine, options);
}
