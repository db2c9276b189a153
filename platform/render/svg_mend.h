// SVG text made safe for SDL_image's rasteriser, which goes wrong on a few
// constructs; each is rewritten into one it draws the same way, or as a
// browser would:
// - A gradient of a single colour stop: it reads the colours of 255 more
//   stops past the end of the one it holds. That stop is written twice (two
//   equal stops fill with the one colour, which is what one stop means).
// - A class rule of a <style> sheet left open where the sheet's text ends (at
//   a comment or any other tag, to this reader): an element of that class
//   reads a rule that is not there. The rule is closed there.
// - A "class" or "style" declaration inside a rule: the reader follows it,
//   forever when the rule names its own class. It is ignored, as a browser
//   ignores it.
// - A transform function short of numbers ("scale", "matrix(1 2)"): the
//   reader draws through a matrix of whatever its stack held. It is skipped.
// Every other file goes to the rasteriser as it is, byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The mended text, or none when the file is safe as it is. Tags are read the
// way the rasteriser reads them, which is not quite XML: see the .cpp.
std::optional<std::string> mendForRasteriser(std::string_view svg);

}  // namespace engine
