/*
 * Works out the press rect around a picture's rect.
 */
#include "platform/ui/touch_size.h"

#include <algorithm>

namespace engine {

Rect grownToTouchSize(const Rect& r) {
  float w = std::max(r.w, kMinTouchPixels), h = std::max(r.h, kMinTouchPixels);
  Rect out{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
  // At y 110 and height 40, the top moves from 63.5 to 100.
  if (r.y >= kBannerStripPixels) out.y = std::max(out.y, kBannerStripPixels);
  return out;
}

}  // namespace engine
