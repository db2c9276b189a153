// A scenes folder with a few sprites of known sizes and one collection,
// shared by the sprite tests.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "tests/support/scene_folder.h"

namespace sprite_tests {

// art/wide.svg 216x108 (2 x 1 units), art/square.svg 108x108, art/small.svg
// 54x54, art/tall.svg 108x216; sprites/cook.json has the frames "a" (id 0,
// wide), "b" (1, square), "c" (5, small) and "d" (6, tall) and the clips
//   walk: a b c, 10 fps, looping      once: b c d, 10 fps, once
//   hit:  a b(event "hit"), 10 fps     all: a..d as a range, 20 fps
inline void writeArt(testing_support::SceneFolder& folder) {
  folder.writeSvg("art/wide.svg", 216, 108);
  folder.writeSvg("art/square.svg", 108, 108);
  folder.writeSvg("art/small.svg", 54, 54);
  folder.writeSvg("art/tall.svg", 108, 216);
  folder.writeFile("sprites/cook.json", R"({
    "frames": [
      {"id": 0, "name": "a", "sprite": "art/wide.svg"},
      {"name": "b", "sprite": "art/square.svg"},
      {"id": 5, "name": "c", "sprite": "art/small.svg"},
      {"name": "d", "sprite": "art/tall.svg"}
    ],
    "clips": [
      {"name": "walk", "frames": ["a", "b", 5], "fps": 10},
      {"name": "once", "frames": ["b", "c", "d"], "fps": 10, "loop": false},
      {"name": "hit", "frames": ["a", {"frame": "b", "event": "hit"}], "fps": 10},
      {"name": "all", "frames": [{"from": "a", "to": "d"}], "fps": 20}
    ]
  })");
}

// One object "x" with the given components, in a scene "S" that is opened.
inline std::unique_ptr<engine::Engine> openWith(testing_support::SceneFolder& folder,
                                                const nlohmann::json& components,
                                                testing_support::EngineOptions options = {}) {
  folder.addScene("S", {{"objects", {{{"name", "x"}, {"components", components}}}}});
  auto e = testing_support::makeEngine(folder, options);
  std::string err = e->openScene("S");
  if (!err.empty()) throw std::runtime_error(err);
  return e;
}

}  // namespace sprite_tests
