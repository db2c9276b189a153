#include "app/options.h"

#include <cstdlib>
#include <string_view>

namespace app {

namespace {

bool toNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

// "1280x720" into its two numbers.
bool toSize(const std::string& text, int& width, int& height) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  double w, h;
  if (!toNumber(text.substr(0, x), w) || !toNumber(text.substr(x + 1), h)) return false;
  if (w != static_cast<int>(w) || h != static_cast<int>(h) || w < 160 || h < 160 || w > 8192 || h > 8192)
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

const char* usage() {
  return "usage: biryani [--headless] [--driver | --script FILE] [--scene NAME] [--scenes DIR]\n"
         "               [--dt SECONDS] [--prefs PATH] [--seed N] [--trace FILE] [--seconds S]\n"
         "               [--rewarded granted|declined|unavailable]\n"
         "               [--window WIDTHxHEIGHT] [--fullscreen] [--fps]\n"
         "Without --headless the game opens a window (1280x720 unless told); --driver\n"
         "then reads the same JSON lines on stdin and drives the windowed game.\n";
}

std::string parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--driver") {
      o.driver = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--fps") {
      o.showFrameTime = true;
    } else if (a == "--window") {
      if (!value(v) || !toSize(v, o.windowWidth, o.windowHeight))
        return "--window needs WIDTHxHEIGHT, each in [160, 8192] (for example 1280x720)";
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--script") {
      if (!value(o.script)) return "--script needs a file";
    } else if (a == "--scene") {
      if (!value(o.scene)) return "--scene needs a name";
    } else if (a == "--scenes") {
      if (!value(o.scenesDir)) return "--scenes needs a folder";
    } else if (a == "--prefs") {
      if (!value(o.prefs)) return "--prefs needs a path";
    } else if (a == "--trace") {
      if (!value(o.trace)) return "--trace needs a file";
    } else if (a == "--rewarded") {
      if (!value(o.rewarded) ||
          (o.rewarded != "granted" && o.rewarded != "declined" && o.rewarded != "unavailable"))
        return "--rewarded needs granted, declined or unavailable";
    } else if (a == "--dt") {
      if (!value(v) || !toNumber(v, o.dt) || o.dt <= 0 || o.dt > 1) return "--dt needs seconds in (0, 1]";
    } else if (a == "--seconds") {
      if (!value(v) || !toNumber(v, o.seconds) || o.seconds < 0) return "--seconds needs a number >= 0";
    } else if (a == "--seed") {
      double n;
      if (!value(v) || !toNumber(v, n) || n < 0) return "--seed needs a whole number >= 0";
      o.seed = static_cast<unsigned>(n);
    } else {
      return "unknown flag " + std::string(a);
    }
  }
  return {};
}

}  // namespace app
