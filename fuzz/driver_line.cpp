// One driver line and a following "trace", through the real driver on the
// engine's fixture scene: each must get exactly one reply of valid JSON.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"

namespace {

// Valid amounts that would only make an input slow: skipped, not refused.
bool slow(const nlohmann::json& request) {
  if (!request.is_object()) return false;
  for (const char* key : {"frames", "seconds", "timeout"})
    if (auto it = request.find(key);
        it != request.end() && it->is_number() && it->get<double>() > 300 && it->get<double>() <= 1e7)
      return true;
  return false;
}

void checkReply(const std::string& line, const std::string& reply) {
  nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
  if (!j.is_object() || !j.contains("ok") || !j["ok"].is_boolean())
    fuzzing::fail("no proper reply to a line: " + reply);
  if (!j["ok"].get<bool>() && !j["error"].is_string()) fuzzing::fail("a refusal without an error: " + reply);
  (void)line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos) return -1;  // one line an input
  if (slow(nlohmann::json::parse(line, nullptr, false))) return -1;

  static const std::string scenes = fuzzing::sourceDir() + "/tests/fixtures/engine";
  auto engine = fuzzing::makeEngine(scenes);
  engine->prefs().open(fuzzing::scratch() + "/prefs.json", &engine->log());
  if (std::string err = engine->openScene("Probe"); !err.empty()) fuzzing::fail("no fixture scene: " + err);
  engine::Driver driver(*engine);
  engine::installPlatformCommands(driver);
  game::registerGameCommands(driver);

  checkReply(line, driver.reply(line));
  checkReply("trace", driver.reply(R"({"cmd":"trace"})"));
  fuzzing::checkTrace(*engine);
  return 0;
}
