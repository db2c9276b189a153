// What the fuzz targets share: a scratch folder, an engine over the game's
// scenes, and a check that fails loudly (libFuzzer keeps the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

#include <nlohmann/json.hpp>

#include "platform/core/trace_event.h"

namespace fuzzing {

// A folder of this process's own, made once, removed at exit.
const std::string& scratch();
void writeFile(const std::string& path, std::string_view bytes);

// An engine with every module and the game, on the scenes folder given.
std::unique_ptr<engine::Engine> makeEngine(const std::string& scenesDir);
std::string sourceDir();

// Aborts with the message: a finding.
[[noreturn]] void fail(const std::string& what);

// Every trace line must serialise as valid UTF-8 JSON.
void checkTrace(engine::Engine& engine);

}  // namespace fuzzing
