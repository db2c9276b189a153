// The front end's part of the driver's "stats" reply: "textures" and
// "textureBytes" held by every renderer, "sounds" held by the mixer.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

void reportRenderStats(nlohmann::json& reply);

}  // namespace engine
