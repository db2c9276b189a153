// biryani: the game in a window, or headless for tests and tools.
//
//   biryani                          play in a window
//   biryani --driver                 the window, driven by JSON lines on stdin
//   biryani --headless --driver      the same with no window and no sound
//   biryani --headless --script F    the same lines from a file
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/monkey.h"
#include "app/options.h"
#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/driver/display_command.h"
#include "platform/driver/driver.h"
#include "platform/driver/script_file.h"
#include "platform/driver/stats.h"
#include "platform/driver/trace_file.h"
#include "platform/media/audio.h"
#include "platform/platform.h"
#include "platform/render/line_reader.h"
#include "platform/render/mixer_audio.h"
#include "platform/render/offscreen.h"
#include "platform/render/render_stats.h"
#include "platform/render/window.h"
#include "platform/services/services.h"

#ifdef __EMSCRIPTEN__
#include "app/web.h"
#endif

namespace {

// SDL's per-user folder for the store, unless --prefs names a file.
std::string defaultPrefsPath() {
  char* folder = SDL_GetPrefPath("BiryaniStudio", "biryani");
  if (!folder) return "prefs.json";
  std::string path = std::string(folder) + "prefs.json";
  SDL_free(folder);
  return path;
}

void addCommands(engine::Driver& driver) {
  engine::installPlatformCommands(driver);
  game::registerGameCommands(driver);
  engine::addStatsCommand(driver, engine::reportRenderStats);
}

// Random play with the invariants checked every frame; exit 1 names a broken one.
int runMonkey(engine::Engine& engine, const app::Options& options, const std::string& prefsPath) {
  engine::Driver driver(engine);
  addCommands(driver);
  engine::MonkeySettings settings;
  settings.seconds = options.monkey;
  settings.seed = options.seed;
  settings.prefsPath = prefsPath;
  if (!options.monkeyKnown.empty()) {
    std::ifstream known(options.monkeyKnown);
    if (!known) {
      std::fprintf(stderr, "biryani: cannot read %s\n", options.monkeyKnown.c_str());
      return 2;
    }
    for (std::string line; std::getline(known, line);)
      if (!line.empty() && line[0] != '#') settings.knownWarnings.push_back(line);
  }
  engine::Monkey monkey(driver, settings);
  engine::MonkeyResult result = monkey.run();
  if (!engine.quitRequested()) engine.quit();
  std::printf("%s\n", result.summary(settings).c_str());
  return result.broken.empty() ? 0 : 1;
}

int runHeadless(engine::Engine& engine, const app::Options& options) {
  auto shots = std::make_shared<engine::OffscreenShots>(engine);
  engine::installScreenCapture(engine, shots);
  if (options.driver || !options.script.empty()) {
    engine::Driver driver(engine);
    addCommands(driver);
    engine::addScreenshotCommand(driver, engine::offscreenScreenshots(shots));
    engine::addDisplayCommand(driver, engine::headlessDisplay(driver));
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

// The driver's lines, one command at a time, while the window keeps drawing
// between them. Ticks run only when a command asks, so a driven window is as
// exact as a headless run; with --display-hz it draws and keeps the pace of
// that display, each displayed frame holding the ticks its length does.
int driveWindow(engine::Engine& engine, engine::GameWindow& window, engine::LineReader& lines,
                std::shared_ptr<engine::OffscreenShots> shots) {
  engine::Driver driver(engine);
  addCommands(driver);
  engine::Screenshooter offscreen = engine::offscreenScreenshots(std::move(shots));
  engine::addScreenshotCommand(driver, [&](const std::string& path, int& width, int& height) {
    if (width != 0) return offscreen(path, width, height);
    return window.screenshot(path, width, height);
  });
  engine::addDisplayCommand(driver, [&](double seconds) { return window.displayFrame(seconds); });
  engine::addStatsCommand(driver, [&](nlohmann::json& reply) {
    engine::reportRenderStats(reply);
    reply["framesShown"] = window.framesShown();
  });
  driver.setFrameRunner([&] {
    window.pollEvents();
    if (window.closeRequested()) {
      engine.quit();  // ends any stepping command at once
      return;
    }
    window.driveTick();
    // The first frame is on the screen without waiting for the audio device;
    // its answer is in by the end of that frame, as exact as the rest.
    if (auto* audio = engine.system<engine::Audio>())
      if (audio->backend()) audio->backend()->finishOpening();
  });
  while (!driver.quitting() && !engine.quitRequested()) {
    window.pollEvents();
    if (window.closeRequested()) break;
    if (std::optional<std::string> line = lines.next(15)) {
      if (line->find_first_not_of(" \t\r") == std::string::npos) continue;
      std::cout << driver.reply(*line) << "\n";
      std::cout.flush();
      continue;
    }
    if (lines.finished()) break;
    window.redraw();
  }
  engine.quit();
  return driver.exitCode();
}

int runWindowed(std::unique_ptr<engine::Engine>& game, const app::Options& options) {
  engine::Engine& engine = *game;
  bool driven = options.driver || !options.script.empty();
  engine::WindowSettings settings;
  settings.width = options.windowWidth;
  settings.height = options.windowHeight;
  settings.fullscreen = options.fullscreen;
  settings.showFrameTime = options.showFrameTime;
  settings.displayHz = options.displayHz;
  settings.vsync = !driven;
  settings.focusLoss = !driven;  // a driven run is as exact as a headless one; "blur" stands in
#ifdef __EMSCRIPTEN__
  settings.vsync = false;  // the browser paces the frames; waiting would stall the page
#else
  // Rasters of the art kept beside the store, so the next start copies them.
  settings.rasterCache = (std::filesystem::path(engine.prefs().path()).parent_path() / "rasters").string();
#endif
  auto owned = std::make_unique<engine::GameWindow>(engine, settings);
  engine::GameWindow& window = *owned;
  if (!window.error().empty()) {
    std::fprintf(stderr, "biryani: %s\n", window.error().c_str());
    return 1;
  }
  // Pictures are drawn off-screen at the size of the game area, bars left out.
  auto shots = std::make_shared<engine::OffscreenShots>(engine);
  engine::installScreenCapture(engine, shots, [&window] {
    const engine::Letterbox& box = window.renderer().letterbox();
    return engine::ScreenSize{box.width, box.height};
  });
#ifdef __EMSCRIPTEN__
  // A page has no threads to open the device on; it opens at the first tap anyway.
  engine::installMixerAudio(engine);
  if (!driven) {
    app::runInPage(std::move(game), std::move(owned));
    return 0;
  }
#else
  // The first frame need not wait for the audio device.
  engine::installMixerAudio(engine, engine::MixerAudio::Opening::InBackground);
  if (auto* services = engine.system<engine::Services>())
    services->setUrlOpener([](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
#endif
  if (driven) {
    if (options.script.empty()) {
      engine::LineReader lines(std::cin);
      return driveWindow(engine, window, lines, shots);
    }
    auto script = std::make_unique<std::ifstream>(options.script);
    if (!*script) {
      std::fprintf(stderr, "biryani: cannot read script %s\n", options.script.c_str());
      return 2;
    }
    engine::LineReader lines(std::move(script));
    return driveWindow(engine, window, lines, shots);
  }
  // Play: fixed ticks, as many as the real time between frames holds.
  while (!engine.quitRequested()) {
    window.pollEvents();
    if (window.closeRequested()) break;
    window.playFrame();
  }
  engine.quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // Past a file-size limit a write fails and says so, instead of the
  // process being killed with the file half written.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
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
  // On the heap: in a web page the engine outlives main.
  auto game = std::make_unique<engine::Engine>(settings);
  engine::Engine& engine = *game;
  engine::PlatformOptions platformOptions;
  platformOptions.rewardedOutcome = options.rewarded.c_str();
  engine::installPlatform(engine, platformOptions);
  game::registerGame(engine);
#ifdef __EMSCRIPTEN__
  app::connectToPage(engine);
#endif

  engine::TraceFile trace;
  if (!options.trace.empty())
    if (std::string err = trace.open(options.trace, engine.log()); !err.empty()) {
      std::fprintf(stderr, "biryani: %s\n", err.c_str());
      return 2;
    }
  if (!options.script.empty())
    if (std::string err = engine::checkScriptFile(options.script); !err.empty()) {
      std::fprintf(stderr, "biryani: %s\n", err.c_str());
      return 2;
    }

  if (std::string err = engine.readProject(); !err.empty()) {
    std::fprintf(stderr, "biryani: %s\n", err.c_str());
    return 1;
  }
  std::string prefsPath = options.prefs.empty() ? defaultPrefsPath() : options.prefs;
  engine.prefs().open(prefsPath, &engine.log());
  engine.prefs().setWriteBehind(true);  // a frame that changes a preference never waits for the disk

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
  if (std::string err = trace.started(); !err.empty()) {
    std::fprintf(stderr, "biryani: %s\n", err.c_str());
    return 2;
  }
  int code = options.monkey > 0 ? runMonkey(engine, options, prefsPath)
             : options.headless ? runHeadless(engine, options)
                                : runWindowed(game, options);
  return trace.exitCode(code);
}
