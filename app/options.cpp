/*
 * Turns the command line into an Options record and refuses malformed values. parseOptions() walks
 * the arguments once, and the number helpers check a value's spelling before its range. An empty
 * string means success; otherwise the text is the error to show, and the record may be partly
 * filled, so it must not be used.
 */
#include "app/options.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {

// The --dt and --monkey error messages spell these two limits out as text, so change both
// together.
constexpr double kMinDt = 1e-4;
constexpr double kMaxMonkeySeconds = 1e6;

// Only plain decimal forms: an optional minus, digits, at most one point
// ("0.5", "-2", "10"). strtod alone would also take " 1", "+1", "0x10",
// "1e3", "nan" and "inf", so a typo could play a run nobody asked for.
bool plainDecimal(const std::string& text) {
  // Skips one leading minus. Requiring a digit refuses "", "-" and ".", while "5." and ".5" pass;
  // "1.2.3" stops at its second point.
  std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      digits = true;
    else if (text[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digits;
}

// The finite test catches a digit string too long for a double, which strtod turns into infinity.
// The output may be overwritten even when this returns false.
bool toNumber(const std::string& text, double& out) {
  if (!plainDecimal(text)) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// A whole number in [min, max]: digits only, checked before any conversion.
bool toWhole(const std::string& text, double min, double max, double& out) {
  // The cap of 18 characters counts leading zeros too. The minimum and maximum are both allowed.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::strtod(text.c_str(), nullptr);
  return out >= min && out <= max;
}

// "1280x720" into its two numbers.
bool toSize(const std::string& text, int& width, int& height) {
  // Splits at the first x, so "1280x720x2" leaves "720x2", which toWhole refuses, as it does the
  // empty half of "x720". Width and height are written only once both halves pass.
  std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  double w, h;
  if (!toWhole(text.substr(0, x), 160, 8192, w) || !toWhole(text.substr(x + 1), 160, 8192, h)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

const char* usage() {
  return "usage: biryani [--headless] [--driver | --script FILE] [--scene NAME] [--scenes DIR]\n"
         "               [--dt SECONDS] [--prefs PATH] [--seed N] [--trace FILE] [--seconds S]\n"
         "               [--rewarded granted|declined|unavailable] [--monkey SECONDS [--monkey-known FILE]]\n"
         "               [--window WIDTHxHEIGHT] [--fullscreen] [--fps] [--display-hz N]\n"
         "Without --headless the game opens a window (1280x720 unless told); --driver\n"
         "then reads the same JSON lines on stdin and drives the windowed game.\n"
         "--headless --monkey S plays S game seconds of random input (with --seed N)\n"
         "and checks the game's invariants every frame; exit 1 names a broken one.\n";
}

std::string parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    // The value as given, quoted, so a stray space or sign shows.
    auto given = [](const std::string& v) { return v.empty() ? std::string() : ", not \"" + v + "\""; };
    std::string_view a = argv[i];
    // Takes the next argument whatever it looks like, so "--script --headless" names a file called
    // "--headless". It fails only at the end of the line and then leaves the output alone.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    // Fresh for each flag, so when a value is missing it is still empty and the message gets no
    // "not" part.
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
        return "--window needs WIDTHxHEIGHT, each in [160, 8192] (for example 1280x720)" + given(v);
    } else if (a == "--display-hz") {
      double hz;
      const char* need = "--display-hz needs a whole number of frames a second from 1 to 1000";
      if (!value(v)) return need;
      if (!toWhole(v, 1, 1000, hz)) return std::string(need) + ", not \"" + v + "\"";
      o.displayHz = static_cast<int>(hz);
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad flag later in the line is still an error.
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
      // The range is tested only after the text has parsed. A negative number gets through
      // toNumber and is refused here.
      if (!value(v) || !toNumber(v, o.dt) || o.dt < kMinDt || o.dt > 1)
        return "--dt needs seconds from 0.0001 to 1, written as a plain decimal number" + given(v);
    } else if (a == "--seconds") {
      // Zero is allowed and means no time limit for a headless run without a driver.
      if (!value(v) || !toNumber(v, o.seconds) || o.seconds < 0)
        return "--seconds needs a plain decimal number >= 0" + given(v);
    } else if (a == "--monkey") {
      // Zero must be refused: main reads a value above 0 as the sign that random play was asked
      // for.
      if (!value(v) || !toNumber(v, o.monkey) || o.monkey <= 0 || o.monkey > kMaxMonkeySeconds)
        return "--monkey needs game seconds above 0, at most 1000000, as a plain decimal number" + given(v);
    } else if (a == "--monkey-known") {
      if (!value(o.monkeyKnown)) return "--monkey-known needs a file";
    } else if (a == "--seed") {
      double n;
      if (!value(v) || !toWhole(v, 0, 4294967295.0, n))
        return "--seed needs a plain decimal whole number from 0 to 4294967295" + given(v);
      // The range check above makes this cast exact, since a double holds every whole number up to
      // 4294967295.
      o.seed = static_cast<unsigned>(n);
    } else {
      return "unknown flag " + std::string(a);
    }
  }
  // Checked after the loop because flags may come in any order.
  if (o.monkey > 0 && (!o.headless || o.driver || !o.script.empty()))
    return "--monkey plays by itself: it needs --headless and no --driver or --script";
  return {};
}

}  // namespace app
