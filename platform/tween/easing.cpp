/*
 * Turns a tween's linear progress into eased progress and maps scene-file names to the curves.
 * Neither function keeps state; Tweens::animate calls applyEase with the fraction of the duration
 * that has run, and the result scales the way from start to target.
 */
#include "platform/tween/easing.h"

#include <cmath>
#include <utility>

#include "platform/core/math.h"

namespace engine {

namespace {

constexpr float kBack = 1.70158f;  // Penner's overshoot for the back curves

// Each arc is a parabola that meets its neighbour at 1: at t = 1 / 2.75 the first gives 7.5625 /
// 7.5625 = 1.
float outBounce(float t) {
  auto arc = [](float u, float top) { return 7.5625f * u * u + top; };
  if (t < 1 / 2.75f) return arc(t, 0);
  if (t < 2 / 2.75f) return arc(t - 1.5f / 2.75f, 0.75f);
  if (t < 2.5f / 2.75f) return arc(t - 2.25f / 2.75f, 0.9375f);
  return arc(t - 2.625f / 2.75f, 0.984375f);
}

constexpr std::pair<std::string_view, Ease> kNames[] = {
    {"linear", Ease::Linear},       {"inQuad", Ease::InQuad},     {"outQuad", Ease::OutQuad},
    {"inOutQuad", Ease::InOutQuad}, {"outCubic", Ease::OutCubic}, {"inOutSine", Ease::InOutSine},
    {"inBack", Ease::InBack},       {"outBack", Ease::OutBack},   {"outBounce", Ease::OutBounce},
};

}  // namespace

float applyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InBack:
      // Dips below 0 first: t = 0.5 gives about -0.088, so the value briefly moves away from its
      // target.
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::OutBounce:
      return outBounce(t);
  }
  return t;
}

std::optional<Ease> easeByName(std::string_view name) {
  for (auto& [n, e] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

}  // namespace engine
