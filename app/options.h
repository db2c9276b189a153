// Command-line flags of biryani.
#pragma once

#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool driver = false;
  bool help = false;
  std::string script;
  std::string scene;
  std::string scenesDir = BIRYANI_SCENES_DIR;
  std::string prefs;
  std::string trace;
  std::string rewarded = "granted";
  double dt = 1.0 / 60.0;
  double seconds = 0;       // headless without a driver: how long to run (0: until quit)
  double monkey = 0;        // headless: game seconds of random play (0: none)
  std::string monkeyKnown;  // a file of known warning texts, one a line
  unsigned seed = 0;
  // The window.
  int windowWidth = 1280, windowHeight = 720;
  bool fullscreen = false;
  bool showFrameTime = false;  // --fps: the frame time in a corner
  int displayHz = 0;           // --display-hz: displayed frames a second at most (0: the display's own)
};

// The error message, or empty.
std::string parseOptions(int argc, char** argv, Options& out);
const char* usage();

}  // namespace app
