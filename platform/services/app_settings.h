// The game's settings beside its scenes (settings.json): the running app's
// identifier and the outside addresses, by key. See docs/components/services.md.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

struct AppSettings {
  std::string appId;  // e.g. "com.example.biryani"
  std::map<std::string, std::string, std::less<>> addresses;
};

// A missing file gives empty settings; a bad one gives warnings naming the
// file and key, and every good entry is kept.
AppSettings readAppSettings(const std::string& path, Log& log);

}  // namespace engine
