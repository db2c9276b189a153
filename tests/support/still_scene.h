// What a player sees of a scene, as one value two moments can be compared
// by: every object's place, size, turn and picture, and every particle.
// A paused scene must give the same value a few seconds later.
#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace testing_support {

// Objects under the named roots (the pause panel itself) are left out.
nlohmann::json whatShows(const engine::Engine& engine, const std::set<std::string>& leftOut);

// The audio sources playing now, by object name, with their playing time.
nlohmann::json soundsPlaying(const engine::Engine& engine);

}  // namespace testing_support
