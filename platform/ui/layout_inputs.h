// Everything the layout under one root canvas reads, as a flat list of
// words: the camera's view, and for each canvas, scroll view and slider
// under the root its identity and state, and when it lays out, the
// transforms up to its canvas, its own rect and the rects of the parts it
// places, and its own fields. Two equal lists lay out the same, so a canvas
// whose list has not changed since it was last laid out is left as it is.
// The widgets come from the engine's lists, so the elements they do not
// read (often most of the UI) cost nothing. With the engine's
// walkTreeEachStage every object under the canvas is read instead, as
// before the widgets were listed, so benchmarks compare the two.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Engine;
class Object;
struct View;

void readLayoutInputs(const Engine& engine, const Object& canvasRoot, const View& view,
                      std::vector<std::uint32_t>& out);

}  // namespace engine
