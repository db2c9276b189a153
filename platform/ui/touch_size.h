// The least area a finger press needs: 133 x 133 reference pixels, the 48 dp
// of phone design guides on a phone whose landscape screen is 390 CSS pixels
// tall. Controls whose picture is smaller take presses over this much,
// centred on the picture, except that the area never grows up into the
// banner's strip at the top of the screen: it reaches further down instead.
#pragma once

#include "platform/ui/ui_rect.h"

namespace engine {

constexpr float kMinTouchPixels = 133;
// The top strip a banner advert covers (the house banner's height).
constexpr float kBannerStripPixels = 100;

// r grown about its centre to at least kMinTouchPixels on each side, kept
// out of the banner strip when r itself lies below it.
Rect grownToTouchSize(const Rect& r);

}  // namespace engine
