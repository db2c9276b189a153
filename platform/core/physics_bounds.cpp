/*
 * Words the refusals for numbers outside the physics bounds; both messages print their limits
 * through the same number formatter.
 */
#include "platform/core/physics_bounds.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::string shortNumber(float v) {
  char text[32];
  double d = v;
  // Whole values below 1e10 print in full: 1e6 reads 1000000, where %g would give 1e+06.
  std::snprintf(text, sizeof text, d == std::floor(d) && std::fabs(d) < 1e10 ? "%.0f" : "%g", d);
  return text;
}

}  // namespace

std::string boundText(float limit) {
  return "must be finite and within -" + shortNumber(limit) + " to " + shortNumber(limit);
}

std::string rangeText(float low, float high, bool lowExcluded) {
  return std::string("must be finite, ") + (lowExcluded ? "above " : "from ") + shortNumber(low) +
         (lowExcluded ? " and at most " : " to ") + shortNumber(high);
}

}  // namespace engine
