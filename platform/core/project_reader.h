// The project files of a scenes folder: project.json (the modules' settings
// and the physics layers) and build.json (the build order).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Reads both from dir; the error message, or empty. Without a project.json
// the settings and layers stay as they are.
std::string readProjectFiles(const std::string& dir, nlohmann::json& settings,
                             std::vector<std::string>& layers, std::vector<std::string>& buildOrder);

}  // namespace engine
