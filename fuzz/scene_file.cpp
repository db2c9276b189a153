// A scene file, built by the real builder over the game's scenes folder (so
// its art, sounds and templates resolve), started and run for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string scenes = fuzzing::sourceDir() + "/scenes";
  static std::unique_ptr<engine::Engine> engine = fuzzing::makeEngine(scenes);
  static const std::string file = fuzzing::scratch() + "/Fuzzed.json";
  fuzzing::writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  std::string err = engine->openSceneFile(file);
  if (err.empty())
    for (int i = 0; i < 3 && !engine->quitRequested(); ++i) engine->step();
  if (engine->quitRequested()) engine = fuzzing::makeEngine(scenes);
  fuzzing::checkTrace(*engine);
  // The trace grows with every input: start afresh now and then.
  if (engine->log().events().size() > 10000) engine = fuzzing::makeEngine(scenes);
  return 0;
}
