/*
 * Builds engines for the fuzz targets and turns a broken expectation into an abort, which
 * libFuzzer reports as a crash. One scratch folder, made on first use, serves the whole process.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/game.h"
#include "platform/core/trace_event.h"
#include "platform/platform.h"

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

struct Scratch {
  std::string path;
  Scratch() {
    // mkdtemp writes the folder's final name over the X's in this string; if it fails, path stays
    // empty.
    std::string pattern = (fs::temp_directory_path() / "biryani-fuzz-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path = made;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

const std::string& scratch() {
  static Scratch s;
  return s.path;
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string sourceDir() { return BIRYANI_SOURCE_DIR; }

std::unique_ptr<engine::Engine> makeEngine(const std::string& scenesDir) {
  engine::EngineSettings settings;
  settings.scenesDir = scenesDir;
  auto e = std::make_unique<engine::Engine>(settings);
  e->log().setEcho(nullptr);
  engine::installPlatform(*e);
  game::registerGame(*e);
  if (std::string err = e->readProject(); !err.empty()) fail("the scenes folder does not read: " + err);
  return e;
}

// abort runs no static destructors, so after a finding the scratch folder stays on disk.
void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

void checkTrace(engine::Engine& engine) {
  for (const auto& e : engine.log().events()) {
    std::string text;
    try {
      // dump throws on a string that is not valid UTF-8, which is how a bad line shows itself.
      text = engine::Log::toJson(e).dump();
    } catch (const nlohmann::json::exception& error) {
      fail(std::string("a trace line does not serialise: ") + error.what());
    }
  }
}

}  // namespace fuzzing
