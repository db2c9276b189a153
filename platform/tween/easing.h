// Easing curves: f(0) = 0, f(1) = 1, with Robert Penner's shapes.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, InBack, OutBack, OutBounce };

// What a tween uses when none is named: a gentle slow-down at the end,
// which suits menus and sliding panels.
constexpr Ease kDefaultEase = Ease::OutQuad;

float applyEase(Ease ease, float t);
// Names as scene files write them: "linear", "outQuad", "outBack", ...
std::optional<Ease> easeByName(std::string_view name);

}  // namespace engine
