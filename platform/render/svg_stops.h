// SVG text made safe for SDL_image's rasteriser. For a gradient of a single
// colour stop it reads the colours of 255 more stops past the end of the one
// it holds, off the end of a heap block, which may crash. So a file in which a
// shape can be painted while its gradient has one stop gets that stop written
// twice: two equal stops fill with the one colour, which is what a single
// stop means. Every other file goes to the rasteriser as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The mended text, or none when the file is safe as it is. Tags are read the
// way the rasteriser reads them, which is not quite XML: see the .cpp.
std::optional<std::string> withLoneStopsDoubled(std::string_view svg);

}  // namespace engine
