// The app's settings file (identifier and outside addresses), read the way
// the game reads it at start; every warning must serialise.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/services/address_check.h"
#include "platform/services/app_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzzing::scratch() + "/settings.json";
  fuzzing::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  engine::Clock clock;
  engine::Log log(clock);
  log.setEcho(nullptr);
  engine::AppSettings settings = engine::readAppSettings(path, log);
  for (const auto& [key, address] : settings.addresses) (void)engine::whyRefused(address);
  for (const auto& e : log.events()) (void)engine::Log::toJson(e).dump();
  return 0;
}
