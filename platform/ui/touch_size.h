// The least area a finger press needs: 133 x 133 reference pixels, the 48 dp
// of phone design guides on a phone whose landscape screen is 390 CSS pixels
// tall. Controls whose picture is smaller take presses over this much,
// centred on the picture.
#pragma once

#include "platform/ui/ui_rect.h"

namespace engine {

constexpr float kMinTouchPixels = 133;

// r grown about its centre to at least kMinTouchPixels on each side.
Rect grownToTouchSize(const Rect& r);

}  // namespace engine
