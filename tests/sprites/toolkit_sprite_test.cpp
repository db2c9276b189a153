/*
 * Checks sprites whose picture is a frame of a collection file, sprites/cook.json, after writeArt
 * has filled a temporary folder. Two tests open a scene with such a sprite on object "x" and drive
 * it by frame id and name; the last reads the collection straight from a catalog, without an
 * engine. They share the ids 0, 1, 5 and 6 for frames a, b, c and d, so a change to that
 * collection has to be followed here.
 */
#include <gtest/gtest.h>

#include "platform/sprites/sprite_catalog.h"
#include "platform/sprites/sprites.h"
#include "platform/sprites/toolkit_sprite.h"
#include "tests/sprites/sprite_fixture.h"

using nlohmann::json;
using testing_support::SceneFolder;

TEST(ToolkitSprite, FramesByNameAndId) {
  SceneFolder folder;
  sprite_tests::writeArt(folder);
  auto e = sprite_tests::openWith(
      folder, json::array({{{"type", "ToolkitSprite"}, {"collection", "sprites/cook.json"}}}));
  auto* s = e->find("x")->get<engine::ToolkitSprite>();
  ASSERT_NE(s, nullptr);

  // No frame named in the scene: the collection's first.
  EXPECT_EQ(s->frameId(), 0);
  EXPECT_EQ(s->frameName(), "a");

  // Ids run on from the last given one.
  struct Case {
    const char* name;
    int id;
  } ids[] = {{"a", 0}, {"b", 1}, {"c", 5}, {"d", 6}, {"e", -1}, {"", -1}, {"A", -1}};
  // A name that matches no frame gives -1; "A" does too, as the match is case-sensitive.
  for (const Case& c : ids) EXPECT_EQ(s->frameIdByName(c.name), c.id) << c.name;

  EXPECT_TRUE(s->setFrame(5));
  EXPECT_EQ(s->frameName(), "c");
  EXPECT_EQ(s->frameId(), 5);
  auto box = s->bounds();
  ASSERT_TRUE(box);
  // 54 px spanning 0.5 units means 108 px to the unit.
  EXPECT_FLOAT_EQ(box->size().x, 0.5f);  // the frame's own picture, 54 px

  EXPECT_TRUE(s->setFrame(s->frameIdByName("d")));
  EXPECT_EQ(s->frameName(), "d");
  EXPECT_FLOAT_EQ(s->bounds()->size().y, 2);

  // An unknown frame changes nothing and says so.
  EXPECT_FALSE(s->setFrame(3));
  // -1 is what frameIdByName gives for an unknown name, so a failed lookup passed straight on is
  // refused too; the 3 above falls in the gap between ids 1 and 5.
  EXPECT_FALSE(s->setFrame(-1));
  EXPECT_FALSE(s->setFrameByName("zz"));
  EXPECT_EQ(s->frameName(), "d");
  EXPECT_TRUE(testing_support::eventsOf(*e, "warning").size() >= 3);
}

TEST(ToolkitSprite, SceneFrameAndCopiesKeepTheFrame) {
  SceneFolder folder;
  sprite_tests::writeArt(folder);
  auto e = sprite_tests::openWith(
      folder,
      json::array({{{"type", "ToolkitSprite"}, {"collection", "sprites/cook.json"}, {"frame", "b"}}}));
  engine::Object& x = *e->find("x");
  EXPECT_EQ(x.get<engine::ToolkitSprite>()->frameId(), 1);
  // Moves off the scene's frame first, so the copy can show "d" only by taking the current state,
  // not the "b" of the scene file.
  x.get<engine::ToolkitSprite>()->setFrame(6);
  engine::Object* copy = e->copy(x);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->get<engine::ToolkitSprite>()->frameName(), "d");
}

TEST(ToolkitSprite, CollectionFileContents) {
  SceneFolder folder;
  sprite_tests::writeArt(folder);
  engine::SpriteCatalog catalog(folder.path());
  const engine::SpriteCollection* c = catalog.collection("sprites/cook.json");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(catalog.collection("sprites/cook.json"), c);  // read once

  const engine::SpriteClip* hit = c->clip("hit");
  ASSERT_NE(hit, nullptr);
  ASSERT_EQ(hit->frames.size(), 2u);
  EXPECT_EQ(hit->frames[1].frameId, 1);
  EXPECT_EQ(hit->frames[1].event, "hit");
  EXPECT_TRUE(hit->loop);  // the default
  EXPECT_FALSE(c->clip("once")->loop);
  EXPECT_FLOAT_EQ(c->clip("all")->fps, 20);
  std::vector<int> all;
  for (auto& f : c->clip("all")->frames) all.push_back(f.frameId);
  EXPECT_EQ(all, (std::vector<int>{0, 1, 5, 6}));
  EXPECT_EQ(c->clip("nope"), nullptr);
}
