/*
 * Loads the optional project.json, then the required build.json. The first problem ends the
 * reading and is returned as text starting with the file's path; empty text means success. Outputs
 * are filled along the way, so after an error they may hold part of the new data.
 */
#include "platform/core/project_reader.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string readJsonFile(const std::string& path, nlohmann::json& out) {
  std::ifstream in(path);
  if (!in) return path + ": cannot open the file";
  // With exceptions off, a syntax error comes back as a discarded value, tested below.
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded()) return path + ": not valid JSON";
  return {};
}

}  // namespace

std::string readProjectFiles(const std::string& dir, nlohmann::json& settings,
                             std::vector<std::string>& layers, std::vector<std::string>& buildOrder) {
  std::string projectFile = dir + "/project.json";
  std::error_code ec;
  if (fs::exists(projectFile, ec)) {
    if (auto err = readJsonFile(projectFile, settings); !err.empty()) return err;
    if (settings.contains("layers")) {
      const auto& names = settings["layers"];
      // An empty list is refused too, so a successful read never leaves layers empty.
      if (!names.is_array() || names.empty()) return projectFile + ": \"layers\" must be a list of names";
      layers.clear();
      for (auto& l : names) {
        if (!l.is_string()) return projectFile + ": \"layers\" must be a list of names";
        layers.push_back(l.get<std::string>());
      }
    }
  }
  std::string buildFile = dir + "/build.json";
  nlohmann::json build;
  if (auto err = readJsonFile(buildFile, build); !err.empty()) return err;
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array())
    return buildFile + ": expected {\"scenes\": [names...]}";
  // Unlike layers, an empty scenes list is accepted and leaves an empty build order.
  buildOrder.clear();
  for (auto& s : build["scenes"]) {
    if (!s.is_string()) return buildFile + ": scene names must be texts";
    buildOrder.push_back(s.get<std::string>());
  }
  return {};
}

}  // namespace engine
