// A preference file as the store finds it at start: read, changed, saved.
// Whatever it held, the store must come up and its save must load again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/pref_store.h"
#include "platform/core/trace_event.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const std::string folder = fuzzing::scratch() + "/prefs";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  std::string path = folder + "/prefs.json";
  fuzzing::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

  engine::Clock clock;
  engine::Log log(clock);
  log.setEcho(nullptr);
  engine::PrefStore store;
  store.open(path, &log);
  store.set("fuzz", 1);
  store.save();

  std::ifstream in(path, std::ios::binary);
  nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
  if (!saved.is_object() || !saved.contains("fuzz") || saved["fuzz"] != 1)
    fuzzing::fail("the saved store does not load again");
  for (const auto& e : log.events()) (void)engine::Log::toJson(e).dump();
  return 0;
}
