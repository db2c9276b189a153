// Everything the layout of one canvas reads, as a flat list of words: the
// camera's view, and for each object under the canvas (down to the first
// inactive one on each branch) its identity, activity, transform and
// components, with the fields of rects, scroll views and sliders. Two equal
// lists lay out the same, so a canvas whose list has not changed since it
// was last laid out is left as it is.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;
struct View;

void readLayoutInputs(const Object& canvasRoot, const View& view, std::vector<std::uint32_t>& out);

}  // namespace engine
