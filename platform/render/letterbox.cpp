/*
 * Picks one scale for both axes so that the whole reference screen fits, then centres it; the two
 * mapping functions undo each other.
 */
#include "platform/render/letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"

namespace engine {

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
  // A window can report a size of 0; at least 1 keeps the scale above zero, and toReference
  // divides by it.
  outputWidth = std::max(outputWidth, 1);
  outputHeight = std::max(outputHeight, 1);
  Letterbox box;
  // The tighter axis decides: 1280 x 1024 gives min(0.667, 0.948), so the area is 1280 x 720 with
  // y = 152.
  box.scale = std::min(outputWidth / kScreenWidth, outputHeight / kScreenHeight);
  box.width = std::max(1, static_cast<int>(std::lround(kScreenWidth * box.scale)));
  box.height = std::max(1, static_cast<int>(std::lround(kScreenHeight * box.scale)));
  box.width = std::min(box.width, outputWidth);
  box.height = std::min(box.height, outputHeight);
  // Centred on the exact size, so that mapping by scale stays within a pixel.
  box.x = static_cast<int>(std::lround((outputWidth - kScreenWidth * box.scale) / 2));
  box.y = static_cast<int>(std::lround((outputHeight - kScreenHeight * box.scale) / 2));
  return box;
}

Vec2 Letterbox::toReference(Vec2 output) const {
  return {(output.x - static_cast<float>(x)) / scale, (output.y - static_cast<float>(y)) / scale};
}

Vec2 Letterbox::toOutput(Vec2 reference) const {
  return {static_cast<float>(x) + reference.x * scale, static_cast<float>(y) + reference.y * scale};
}

}  // namespace engine
