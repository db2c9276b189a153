#include "platform/services/app_settings.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {

AppSettings readAppSettings(const std::string& path, Log& log) {
  AppSettings out;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return out;  // a path that cannot be looked at is no file
  std::ifstream in(path);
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
        continue;
      }
      for (auto& [name, address] : value.items()) {
        if (address.is_string())
          out.addresses[name] = address.get<std::string>();
        else
          log.warning(path + ": address \"" + name + "\" must be a text");
      }
    } else {
      log.warning(path + ": unknown key \"" + key + "\"");
    }
  }
  return out;
}

}  // namespace engine
