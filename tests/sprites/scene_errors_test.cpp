/*
 * Opens one good scene and then tries to open a series of broken ones over it, checking the error
 * text of each. A table row holds the components of object "pot" and the pieces of text its error
 * must contain; the row's index gives the scene its name. All files and scenes are written first,
 * then a single engine goes through the rows in order, so each row after the first also shows that
 * the failures before it did no lasting harm to loading.
 */
#include <gtest/gtest.h>

#include "tests/sprites/sprite_fixture.h"

using nlohmann::json;
using testing_support::SceneFolder;

// Each bad scene fails to load with one message naming the object, the
// field and what is wrong, and leaves the scene that was open.
TEST(SpriteSceneErrors, NameTheObjectAndField) {
  // The pieces in message are looked for one by one, so their order in the error is not checked.
  // The text in what only labels a failed check.
  struct Case {
    const char* what;
    json components;
    std::vector<std::string> message;
  } cases[] = {
      {"missing sprite file",
       json::array({{{"type", "SpriteRenderer"}, {"sprite", "art/none.svg"}}}),
       {"object \"pot\"", "field \"SpriteRenderer.sprite\"", "art/none.svg"}},
      {"sprite without a size",
       json::array({{{"type", "SpriteRenderer"}, {"sprite", "art/blank.svg"}}}),
       {"object \"pot\"", "field \"SpriteRenderer.sprite\"", "no width and height"}},
      {"unknown frame of a collection",
       json::array({{{"type", "SpriteRenderer"}, {"sprite", "sprites/cook.json#zz"}}}),
       {"object \"pot\"", "field \"SpriteRenderer.sprite\"", "no frame \"zz\" in sprites/cook.json"}},
      {"frames only in collections",
       json::array({{{"type", "SpriteRenderer"}, {"sprite", "art/wide.svg#a"}}}),
       {"field \"SpriteRenderer.sprite\"", "not a collection file"}},
      {"unknown toolkit frame",
       json::array({{{"type", "ToolkitSprite"}, {"collection", "sprites/cook.json"}, {"frame", "mix88"}}}),
       {"object \"pot\"", "field \"ToolkitSprite.frame\"", "no frame \"mix88\""}},
      {"toolkit sprite without a collection",
       json::array({{{"type", "ToolkitSprite"}}}),
       {"object \"pot\"", "field \"ToolkitSprite.collection\"", "needs a collection"}},
      {"missing collection file",
       json::array({{{"type", "ToolkitSprite"}, {"collection", "sprites/gone.json"}}}),
       {"field \"ToolkitSprite.collection\"", "sprites/gone.json"}},
      {"collection with a bad frame",
       json::array({{{"type", "ToolkitSprite"}, {"collection", "sprites/bad_frame.json"}}}),
       {"field \"ToolkitSprite.collection\"",
        "sprites/bad_frame.json: frames[1] \"up\": sprite \"art/nope.svg\""}},
      {"collection with a repeated name",
       json::array({{{"type", "ToolkitSprite"}, {"collection", "sprites/twice.json"}}}),
       {"sprites/twice.json: frames[1] \"a\": another frame has this name"}},
      {"clip naming an unknown frame",
       json::array({{{"type", "ToolkitSprite"}, {"collection", "sprites/bad_clip.json"}}}),
       {"sprites/bad_clip.json: clips[0] \"go\": frames[1]: no frame \"q\""}},
      {"unknown default clip",
       json::array({{{"type", "ToolkitSprite"}, {"collection", "sprites/cook.json"}},
                    {{"type", "SpriteAnimator"}, {"defaultClip", "run"}}}),
       {"object \"pot\"", "field \"SpriteAnimator.defaultClip\"", "no clip \"run\""}},
      {"animator without a sprite before it",
       json::array(
           {{{"type", "SpriteAnimator"}}, {{"type", "ToolkitSprite"}, {"collection", "sprites/cook.json"}}}),
       {"object \"pot\"", "SpriteAnimator", "needs a ToolkitSprite before it"}},
      {"unknown field",
       json::array({{{"type", "SpriteRenderer"}, {"sortingOrder", 3}}}),
       {"object \"pot\"", "field \"SpriteRenderer.sortingOrder\"", "unknown field"}},
  };

  SceneFolder folder;
  // This writes the valid art and sprites/cook.json, whose frames are a to d. The rows asking for
  // frame "zz", frame "mix88" or clip "run" rely on those names staying out of it.
  sprite_tests::writeArt(folder);
  // Well-formed, but with neither width and height nor a viewBox there is nothing to work a size
  // out from.
  folder.writeFile("art/blank.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>");
  // The first frame is good, so the expected frames[1] shows that the index counts from 0 and
  // points at the faulty entry.
  folder.writeFile(
      "sprites/bad_frame.json",
      R"({"frames": [{"name": "down", "sprite": "art/wide.svg"}, {"name": "up", "sprite": "art/nope.svg"}]})");
  // Both pictures exist and differ; the name alone is what clashes.
  folder.writeFile(
      "sprites/twice.json",
      R"({"frames": [{"name": "a", "sprite": "art/wide.svg"}, {"name": "a", "sprite": "art/tall.svg"}]})");
  // "a" resolves and "q" does not, so the error has to lead through clips[0] to frames[1].
  folder.writeFile("sprites/bad_clip.json", R"({"frames": [{"name": "a", "sprite": "art/wide.svg"}],
                                                "clips": [{"name": "go", "frames": ["a", "q"]}]})");
  folder.addScene("Good", {{"objects", {{{"name", "fine"}}}}});
  for (std::size_t i = 0; i < std::size(cases); ++i)
    folder.addScene("Bad" + std::to_string(i),
                    {{"objects", {{{"name", "pot"}, {"components", cases[i].components}}}}});

  auto e = testing_support::makeEngine(folder);
  // An empty string means the scene opened. The test stops here if it did not, since the rows need
  // an open scene to fall back on.
  ASSERT_EQ(e->openScene("Good"), "");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // If a bad scene opened after all, err would be empty and every search below would fail, so a
    // missing error cannot slip through.
    std::string err = e->openScene("Bad" + std::to_string(i));
    for (const std::string& part : cases[i].message)
      EXPECT_NE(err.find(part), std::string::npos) << cases[i].what << ": " << err;
    EXPECT_EQ(e->sceneName(), "Good") << cases[i].what;
  }
}
