/*
 * Turns the JSON fields of a command into checked C++ values and throws a DriverError for one that
 * is missing, of the wrong type or out of range. The field readers look a key up and pass what
 * they find to the value readers, which hold the type and range checks. A value reader uses its
 * key only to word the refusal. Nothing here changes the request or keeps state between calls.
 */
#include "platform/driver/fields.h"

#include <cmath>
#include <string>

#include "platform/driver/driver.h"

namespace engine {

using nlohmann::json;

namespace {

// Whole limits print as whole numbers, others in the shortest form.
std::string show(double v) {
  // The size limit keeps the cast to a 64-bit integer defined. 10000000.0 gives "10000000", while
  // 0.5 stays "0.5".
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<std::int64_t>(v));
  return json(v).dump();
}

[[noreturn]] void outOfRange(const char* key, const char* what, double min, double max) {
  throw DriverError(std::string("field \"") + key + "\" must be " + what + " from " + show(min) + " to " +
                    show(max));
}

}  // namespace

// The result refers into request, so it must not outlive it.
const json& requireField(const json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end()) throw DriverError(std::string("missing field \"") + key + "\"");
  return *it;
}

std::string textField(const json& request, const char* key) {
  const json& v = requireField(request, key);
  if (!v.is_string()) throw DriverError(std::string("field \"") + key + "\" must be a text");
  return v.get<std::string>();
}

bool flagField(const json& request, const char* key, bool fallback) {
  auto it = request.find(key);
  // Only absence brings the fallback: a field present as null or 1 is refused.
  if (it == request.end()) return fallback;
  if (!it->is_boolean()) throw DriverError(std::string("field \"") + key + "\" must be true or false");
  return it->get<bool>();
}

Object& namedObject(Engine& engine, const json& request) {
  std::string name = textField(request, "name");
  Object* o = engine.find(name);
  if (!o) throw DriverError("no object named \"" + name + "\"");
  return *o;
}

double numberValue(const json& v, const char* key, double min, double max) {
  if (!v.is_number()) throw DriverError(std::string("field \"") + key + "\" must be a number");
  double d = v.get<double>();
  if (!std::isfinite(d) || d < min || d > max) outOfRange(key, "a number", min, max);
  return d;
}

double numberField(const json& request, const char* key, double min, double max) {
  return numberValue(requireField(request, key), key, min, max);
}

double numberField(const json& request, const char* key, double min, double max, double fallback) {
  return request.contains(key) ? numberField(request, key, min, max) : fallback;
}

std::int64_t wholeValue(const json& v, const char* key, std::int64_t min, std::int64_t max) {
  auto refuse = [&] {
    outOfRange(key, "a whole number", static_cast<double>(min), static_cast<double>(max));
  };
  // The library also counts an unsigned value as an integer, so this test must come before the
  // signed one.
  if (v.is_number_unsigned()) {
    // Compared unsigned: a value past the signed range must not wrap.
    std::uint64_t u = v.get<std::uint64_t>();
    // A negative max would convert to a huge unsigned number, so it is ruled out first. With max
    // 2147483647, the value 3000000000 fails the second test. The third converts u only once it is
    // known to fit the signed type.
    if (max < 0 || u > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(u) < min) refuse();
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) {
    std::int64_t i = v.get<std::int64_t>();
    if (i < min || i > max) refuse();
    return i;
  }
  if (!v.is_number()) throw DriverError(std::string("field \"") + key + "\" must be a whole number");
  double d = v.get<double>();
  // Checked in double before converting: an out-of-range conversion is undefined.
  if (!std::isfinite(d) || std::fabs(d) >= 9e18 || d != std::floor(d) || d < static_cast<double>(min) ||
      d > static_cast<double>(max))
    refuse();
  return static_cast<std::int64_t>(d);
}

std::int64_t wholeField(const json& request, const char* key, std::int64_t min, std::int64_t max) {
  return wholeValue(requireField(request, key), key, min, max);
}

std::int64_t wholeField(const json& request, const char* key, std::int64_t min, std::int64_t max,
                        std::int64_t fallback) {
  return request.contains(key) ? wholeField(request, key, min, max) : fallback;
}

}  // namespace engine
