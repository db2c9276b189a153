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

}  // namespace

const char* usage() {
  return "usage: biryani [--headless] [--driver | --script FILE] [--scene NAME] [--scenes DIR]\n"
         "               [--dt SECONDS] [--prefs PATH] [--seed N] [--trace FILE] [--seconds S]\n"
         "               [--rewarded granted|declined|unavailable]\n";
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
      if (!value(o.rewarded) || (o.rewarded != "granted" && o.rewarded != "declined" && o.rewarded != "unavailable"))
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
