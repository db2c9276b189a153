// Scene files an attacker might write: nesting past the stack, templates
// that place themselves, and paths that reach out of the scenes folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/game.h"
#include "game/test_probes.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::SceneFolder;

// Objects nested `levels` deep, written as text (no recursion to build it).
std::string nested(int levels, const std::string& leaf = R"({"name": "leaf"})") {
  // Yields levels - 1 wrappers, each named "n", around one leaf, so nested(1) is the leaf alone
  // and nested(256) holds 255 objects named "n". Tests that count objects by name rely on this.
  std::string text;
  for (int i = 1; i < levels; ++i) text += R"({"name": "n", "children": [)";
  text += leaf;
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

// An empty part is found in any string, so cases that expect success compare the error with ""
// instead of calling this.
bool says(const std::string& error, const std::string& part) { return error.find(part) != std::string::npos; }

TEST(SceneLimits, NestingIsLimitedDirectlyAndThroughATemplate) {
  SceneFolder folder;
  // The outermost object gives the template its name, so this one is placed as "n", while "Tall"
  // is the leaf at its bottom.
  folder.writeFile("resources.json", R"({"templates": [)" + nested(200, R"({"name": "Tall"})") + "]}");
  folder.writeFile("Deep.json", R"({"objects": [)" + nested(12000) + "]}");
  folder.writeFile("Edge.json", R"({"objects": [)" + nested(256) + "]}");
  folder.writeFile("Over.json", R"({"objects": [)" + nested(257) + "]}");
  // The placing object is level 57 and the template's root takes its place: 56 + 200 = 256 levels,
  // exactly the limit.
  folder.writeFile("Placed.json",
                   R"({"objects": [)" + nested(57, R"({"name": "t", "template": "n"})") + "]}");
  // One more wrapper makes 57 + 200 = 257. The file itself has just 58 levels, so the excess shows
  // up only once the template is counted in.
  folder.writeFile("TooFar.json",
                   R"({"objects": [)" + nested(58, R"({"name": "t", "template": "n"})") + "]}");
  auto e = testing_support::makeEngine(folder);

  // 12000 levels have to come back as an error that names the file, not as a crash, and the same
  // engine must go on to open the later scenes.
  std::string err = e->openScene("Deep");
  EXPECT_TRUE(says(err, "Deep.json") && says(err, "deeper than 256 levels")) << err;
  err = e->openScene("Over");
  EXPECT_TRUE(says(err, "deeper than 256 levels")) << err;
  EXPECT_TRUE(says(e->openScene("TooFar"), "with template \"n\" objects nest deeper than 256"));
  EXPECT_EQ(e->openScene("Edge"), "");
  // Of the 256 objects, the innermost is named "leaf", which leaves 255.
  EXPECT_EQ(e->findAll("n").size(), 255u);
  EXPECT_EQ(e->openScene("Placed"), "");          // 56 above, the template's 200 levels below
  // The template holds 199 objects named "n", and 198 once its root is renamed. The total of 254
  // also shows that nothing from the Edge scene is left.
  EXPECT_EQ(e->findAll("n").size(), 56u + 198u);  // the template's root is renamed "t"
}

TEST(SceneLimits, TemplatesMayPlaceLaterTemplatesButACycleIsNamed) {
  struct Case {
    json templates;
    std::string error;  // empty: reads
  };
  // The first three close a cycle directly, from a child, and over two steps, and the error lists
  // the templates passed on the way. In the last one Outer refers to Inner before Inner is listed,
  // which is allowed.
  const Case cases[] = {
      {json::parse(R"([{"name": "A", "template": "B"}, {"name": "B", "template": "A"}])"),
       "template \"A\" includes itself through \"B\""},
      {json::parse(R"([{"name": "A", "children": [{"name": "x", "template": "A"}]}])"),
       "template \"A\" includes itself"},
      {json::parse(R"([{"name": "A", "template": "B"}, {"name": "B", "template": "C"},
                       {"name": "C", "children": [{"name": "y", "template": "A"}]}])"),
       "template \"A\" includes itself through \"B\" and \"C\""},
      {json::parse(R"([{"name": "Outer", "children": [{"name": "in", "template": "Inner"}]},
                       {"name": "Inner", "components": [{"type": "TraceProbe", "label": "inner"}]}])"),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templates.dump());
    SceneFolder folder;
    folder.writeResources(c.templates);
    // Each case gets a new folder and engine, so no template carries over. Platform and game are
    // installed before readProject, whose returned string is what the case checks.
    auto engine = std::make_unique<engine::Engine>(engine::EngineSettings{folder.path(), 1.0 / 60.0, 0});
    engine->log().setEcho(nullptr);
    engine::installPlatform(*engine);
    game::registerGame(*engine);
    std::string err = engine->readProject();
    if (c.error.empty()) {
      ASSERT_EQ(err, "");
      engine::Object* outer = engine->copyTemplate("Outer");
      ASSERT_NE(outer, nullptr);
      ASSERT_EQ(outer->childCount(), 1u);
      // The placing object's own name wins over the template's name "Inner".
      EXPECT_EQ(outer->children()[0]->name(), "in");
      // The placed template arrived with its fields filled.
      auto* probe = outer->children()[0]->get<game::TraceProbe>();
      ASSERT_NE(probe, nullptr);
      EXPECT_EQ(probe->label, "inner");
      EXPECT_NE(engine->copyTemplate("Inner"), nullptr);
    } else {
      EXPECT_TRUE(says(err, c.error)) << err;
      // A cycle must not be reported as a missing template, since every name in these cases does
      // exist.
      EXPECT_FALSE(says(err, "no resource template")) << err;
    }
  }
}

TEST(SceneLimits, PathsStayInsideTheScenesFolder) {
  // The targets outside really exist, so a refused path can't be explained by a missing file. The
  // WAV's content doesn't matter, because the path is refused first.
  SceneFolder outside;
  outside.writeSvg("outside.svg", 10, 10);
  outside.writeFile("outside.wav", "not even a WAV");
  SceneFolder folder;
  folder.writeSvg("art/inside.svg", 10, 10);
  fs::create_directories(fs::path(folder.path()) / "sounds");
  // Three kinds of link: to a file outside, to a whole folder outside, and to a file that stays
  // inside. The last must still load, so links as such are not refused.
  fs::create_symlink(fs::path(outside.path()) / "outside.svg", fs::path(folder.path()) / "art/link.svg");
  fs::create_symlink(outside.path(), fs::path(folder.path()) / "elsewhere");
  fs::create_symlink(fs::path(folder.path()) / "art/inside.svg", fs::path(folder.path()) / "art/near.svg");
  // Climbs from the scenes folder to the outside file. With "art/../" put in front, the path
  // starts in a real subfolder and still ends outside.
  const std::string up =
      fs::relative(fs::path(outside.path()) / "outside.svg", fs::path(folder.path())).string();
  struct Case {
    json component;
    std::string error;  // empty: loads
  };
  // The expected text tells three checks apart: climbing out with "..", absolute paths, and links
  // that lead out. No x.json is written outside, yet that case must report the link, not a missing
  // file.
  const Case cases[] = {
      {{{"type", "SpriteRenderer"}, {"sprite", "art/../" + up}}, "must not leave the scenes folder"},
      {{{"type", "SpriteRenderer"}, {"sprite", (fs::path(outside.path()) / "outside.svg").string()}},
       "must be a path under the scenes folder"},
      {{{"type", "SpriteRenderer"}, {"sprite", "art/link.svg"}}, "leads out of the scenes folder"},
      {{{"type", "SpriteRenderer"}, {"sprite", "elsewhere/outside.svg"}}, "leads out of the scenes folder"},
      {{{"type", "SpriteRenderer"}, {"sprite", "elsewhere/x.json#frame"}}, "leads out of the scenes folder"},
      {{{"type", "AudioSource"}, {"clip", "elsewhere/outside.wav"}}, "leads out of the scenes folder"},
      {{{"type", "AudioSource"}, {"clip", "sounds/../../x.wav"}}, "must not leave the scenes folder"},
      {{{"type", "SpriteRenderer"}, {"sprite", "art/near.svg"}}, ""},
      {{{"type", "SpriteRenderer"}, {"sprite", "art/./inside.svg"}}, ""},
  };
  auto e = testing_support::makeEngine(folder);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component.dump());
    // One engine serves all the cases, so each gets its own scene name: S0, S1 and so on.
    std::string scene = "S" + std::to_string(n++);
    folder.addScene(scene, {{"objects", {{{"name", "thing"}, {"components", {c.component}}}}}});
    std::string err = e->openScene(scene);
    if (c.error.empty())
      EXPECT_EQ(err, "");
    else
      EXPECT_TRUE(says(err, c.error) && says(err, "object \"thing\"")) << err;
  }
  // Scene names are paths too.
  EXPECT_TRUE(says(e->openScene("../" + fs::path(outside.path()).filename().string() + "/Any"),
                   "must not leave the scenes folder"));
}

}  // namespace
