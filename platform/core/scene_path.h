// Paths that scene files name (art, sounds, sprite collections, scenes) are
// relative to the scenes folder and must stay inside it: the game ships that
// folder and nothing else, and a file must not reach past it.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Empty when relative names a place inside scenesDir (it need not exist);
// otherwise why not: an empty or absolute path, a ".." part, or a symbolic
// link that points out of the folder.
std::string whyOutsideScenes(const std::string& scenesDir, std::string_view relative);

}  // namespace engine
