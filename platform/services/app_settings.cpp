/*
 * Turns a JSON settings file into an AppSettings, logging a warning for each entry it can't use
 * instead of failing. readAppSettings starts from the defaults, sorts the top-level keys by name
 * and hands the advert object to readCaps, which writes into the same result. A rejected entry
 * leaves its default in place, so the caller has no error to handle.
 */
#include "platform/services/app_settings.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {

namespace {

void readCaps(const std::string& path, const nlohmann::json& value, AdvertCaps& caps, Log& log) {
  if (!value.is_object()) {
    log.warning(path + ": \"adverts\" must be an object of seconds by key; adverts are not capped");
    return;
  }
  // Pairs each key with the member it sets, so another cap needs only another row in kFields.
  struct Field {
    const char* key;
    double AdvertCaps::*seconds;
  };
  constexpr Field kFields[] = {{"firstInterstitialAfter", &AdvertCaps::firstInterstitialAfter},
                               {"interstitialEvery", &AdvertCaps::interstitialEvery}};
  for (auto& [key, seconds] : value.items()) {
    const Field* field = nullptr;
    for (const Field& f : kFields)
      if (key == f.key) field = &f;
    // The number test comes first because get<double>() throws on a text. Both ends are allowed: 0
    // and 1000000 pass, -1 is refused and the cap stays as it was.
    if (!field) {
      log.warning(path + ": unknown advert setting \"" + key + "\"");
    } else if (!seconds.is_number() || !(seconds.get<double>() >= 0) || seconds.get<double>() > 1e6) {
      log.warning(path + ": advert setting \"" + key + "\" must be a number of seconds from 0 to 1000000");
    } else {
      caps.*(field->seconds) = seconds.get<double>();
    }
  }
}

}  // namespace

AppSettings readAppSettings(const std::string& path, Log& log) {
  AppSettings out;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return out;  // a path that cannot be looked at is no file
  std::ifstream in(path);
  // With exceptions turned off by the false, a syntax error or an empty file yields a discarded
  // value, caught below.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log.warning(path + ": not a JSON object; no app identifier or addresses are set");
    return out;
  }
  for (auto& [key, value] : doc.items()) {
    if (key == "appId") {
      if (value.is_string())
        out.appId = value.get<std::string>();
      else
        log.warning(path + ": \"appId\" must be a text");
    } else if (key == "addresses") {
      if (!value.is_object()) {
        log.warning(path + ": \"addresses\" must be an object of texts by key");
        // Without this an array would be walked too, with its indexes as names.
        continue;
      }
      for (auto& [name, address] : value.items()) {
        if (address.is_string())
          out.addresses[name] = address.get<std::string>();
        else
          log.warning(path + ": address \"" + name + "\" must be a text");
      }
    } else if (key == "adverts") {
      readCaps(path, value, out.adverts, log);
    } else {
      log.warning(path + ": unknown key \"" + key + "\"");
    }
  }
  return out;
}

}  // namespace engine
