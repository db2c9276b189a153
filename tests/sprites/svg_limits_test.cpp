// Pictures past the limits are refused with a warning naming the file; the
// scene still loads, with those sprites empty.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "tests/support/scene_folder.h"

namespace {

using nlohmann::json;
using testing_support::SceneFolder;

// Three pictures probe the two limits separately: one too wide, one too heavy as a file, and one
// exactly at the size limit.
TEST(SvgLimits, OversizedPicturesLoadEmptyWithAWarning) {
  SceneFolder folder;
  folder.writeSvg("art/wide.svg", 9000, 10);
  // 8192 a side is still accepted, so the limit is inclusive; the 9000 by 10 picture fails on its
  // width alone.
  folder.writeSvg("art/edge.svg", 8192, 8192);
  // Small on the screen but a huge file.
  folder.writeFile("art/heavy.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" +
                                        std::string(3u << 20, ' ') + "</svg>");
  // The heavy file holds 3 x 1048576 = 3145728 spaces, past 2 MB, though it asks for only 10 by 10
  // pixels. The order of the objects matters, since the warnings are checked in it.
  auto e = testing_support::openObjects(
      folder, "S",
      {json{{"name", "wide"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/wide.svg"}}}}},
       json{{"name", "heavy"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/heavy.svg"}}}}},
       json{{"name", "edge"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/edge.svg"}}}}}});
  ASSERT_EQ(e->sceneName(), "S");
  EXPECT_EQ(e->find("wide")->get<engine::SpriteRenderer>()->image(), nullptr);
  EXPECT_EQ(e->find("heavy")->get<engine::SpriteRenderer>()->image(), nullptr);
  EXPECT_NE(e->find("edge")->get<engine::SpriteRenderer>()->image(), nullptr);
  std::vector<std::string> warnings;
  for (auto& w : testing_support::eventsOf(*e, "warning")) warnings.push_back(w.fields["text"]);
  // Exactly two also proves that the edge picture raised no warning, and stopping here keeps the
  // indexing below in range.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("\"art/wide.svg\" is refused (larger than 8192 pixels a side)"),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("\"art/heavy.svg\" is refused (an SVG file over 2 MB)"), std::string::npos)
      << warnings[1];
  e->step();  // and the frame goes on
  EXPECT_EQ(e->clock().frame(), 1);
}

}  // namespace
