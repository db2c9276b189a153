// Fitting the 16:9 reference screen (1920 x 1080) into a window of any
// shape: the largest centred rectangle of that shape, with bars on the
// other sides. Input maps window pixels to reference pixels through it and
// drawing maps back.
#pragma once

#include "platform/core/math.h"

namespace engine {

struct Letterbox {
  int x = 0, y = 0;  // top-left of the game area, in output pixels
  int width = 1920, height = 1080;
  float scale = 1;  // output pixels per reference pixel

  // The game area inside an output of the given pixel size (never empty).
  static Letterbox fit(int outputWidth, int outputHeight);

  Vec2 toReference(Vec2 output) const;  // may fall outside the screen over the bars
  Vec2 toOutput(Vec2 reference) const;
};

}  // namespace engine
