// Shared pieces of the cooking tests: the shared state put back to a fresh
// process's, the game's own scenes, and short ways to read the trace.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/support/scene_folder.h"

namespace cooking_test {

void resetState();

// An engine over the game's own scenes folder, every module and the game
// installed, at 1/60 s a frame, opened on a scene.
std::unique_ptr<engine::Engine> openGame(const std::string& scene);

bool near(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f);
int logCount(const engine::Engine& e, const std::string& text);
std::vector<std::string> warnings(const engine::Engine& e, const std::string& containing);
// A valid WAV file of silence, for sound fields of test scenes.
std::string silentWav(double seconds);

}  // namespace cooking_test
