// Reading the fields of a driver command. Every number is checked to be
// finite and within its documented range before it is used, and a refusal
// (a DriverError) names the field.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/physics_bounds.h"

namespace engine {

class Engine;
class Object;

// The documented ranges (docs/driver.md).
inline constexpr std::int64_t kMaxFrames = 10'000'000;  // step, drag
inline constexpr double kMaxSeconds = 1e6;              // run, until's timeout
// World units either way: the physics bounds, so no point a command sends
// can carry a dragged body out of them.
inline constexpr double kMaxWorldCoordinate = PhysicsBounds::kMaxCoordinate;
inline constexpr double kMaxScreenOverhang = 1e6;  // pixels past the screen's edges
// touch's id, call's arg, setpref's value: 32-bit signed.
inline constexpr std::int64_t kMinInt32 = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

const nlohmann::json& requireField(const nlohmann::json& request, const char* key);
std::string textField(const nlohmann::json& request, const char* key);
// true or false; the fallback when the field is absent.
bool flagField(const nlohmann::json& request, const char* key, bool fallback);
// The object the request's "name" names.
Object& namedObject(Engine& engine, const nlohmann::json& request);

// A number in [min, max]; the fallback when the field is absent.
double numberField(const nlohmann::json& request, const char* key, double min, double max);
double numberField(const nlohmann::json& request, const char* key, double min, double max, double fallback);
double numberValue(const nlohmann::json& value, const char* key, double min, double max);

// A whole number in [min, max] (2.0 counts; 2.5 and 1e300 do not).
std::int64_t wholeField(const nlohmann::json& request, const char* key, std::int64_t min, std::int64_t max);
std::int64_t wholeField(const nlohmann::json& request, const char* key, std::int64_t min, std::int64_t max,
                        std::int64_t fallback);
std::int64_t wholeValue(const nlohmann::json& value, const char* key, std::int64_t min, std::int64_t max);

}  // namespace engine
