// The game's settings beside its scenes (settings.json): the running app's
// identifier, the outside addresses by key, and the pace of interstitial
// adverts. See docs/components/services.md.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

// Real seconds; 0 lifts the cap.
struct AdvertCaps {
  double firstInterstitialAfter = 0;  // none before this much of the run has passed
  double interstitialEvery = 0;       // at most one shown in any such span
};

struct AppSettings {
  std::string appId;  // e.g. "com.example.biryani"
  std::map<std::string, std::string, std::less<>> addresses;
  AdvertCaps adverts;
};

// A missing file gives empty settings; a bad one gives warnings naming the
// file and key, and every good entry is kept.
AppSettings readAppSettings(const std::string& path, Log& log);

}  // namespace engine
