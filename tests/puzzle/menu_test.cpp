// The level menu and the buttons of a level: stars and locks from the
// store, the Delete key, loading a level, every ButtonManager operation,
// the hint button, the back key and the level caption.
#include <gtest/gtest.h>

#include "platform/media/line_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "tests/puzzle/puzzle_support.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;
using testing_support::eventsOf;

namespace {

// The stars are the children of the button's second child; the first child is the caption.
// activeSelf reads each star's own switch, so the count does not depend on whether the objects
// above it are showing.
int starsShown(const engine::Engine& e, const std::string& button) {
  engine::Object* row = e.find(button)->child(1);
  int n = 0;
  for (auto& s : row->children()) n += s->activeSelf();
  return n;
}

// A menu opened over a store that already holds these entries.
puzzle_test::Game menuWith(const std::map<std::string, int>& stored) {
  // The game opens on MainMenu so that the entries are in the store before LevelMenu loads. The
  // menu takes its stars from the store when it is loaded, so entries set afterwards would not
  // show.
  auto g = puzzle_test::openLevel("MainMenu");
  for (auto& [k, v] : stored) g.engine->prefs().set(k, v);
  g.engine->loadScene("LevelMenu");
  g.step();
  return g;
}

}  // namespace

TEST(LevelMenu, ButtonsShowTheStoredStarsAndOddCountsShowNone) {
  auto g = menuWith({{"Star1", 3}, {"Star2", 2}, {"Star3", 1}, {"Star4", 0}, {"Star5", 7}, {"Star6", -1}});
  ASSERT_EQ(g.engine->sceneName(), "LevelMenu");
  // Only 1 to 3 light stars: the stored 7 and -1 of buttons 5 and 6 show none, and so does button
  // 7, which has no entry at all.
  const int expected[] = {3, 2, 1, 0, 0, 0, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(starsShown(*g.engine, std::to_string(i + 1)), expected[i]) << i + 1;
  // The menu stored "0" to "100" itself: every level is open, captions white.
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(g.engine->prefs().get(std::to_string(k)), 1) << k;
  engine::Object* first = g.engine->find("1");
  EXPECT_TRUE(first->get<engine::Button>()->interactable);
  EXPECT_EQ(first->child(0)->get<engine::Text>()->text, "1");
  EXPECT_EQ(first->child(0)->get<engine::Text>()->fontSize, 75);
  EXPECT_EQ(first->child(0)->get<engine::Text>()->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(first->child(1)->localScale(), (engine::Vec3{1, 1, 1}));
}

TEST(LevelMenu, AButtonWhoseEntryIsNotOneIsLockedAndGrey) {
  auto g = menuWith({{"Star7", 3}});
  // Loading the menu has already written 1 under "7", so the 5 has to go in afterwards, and
  // UnLockLevels is called by hand to read it again. The entry is not a count: 5 locks the level
  // because it is not 1.
  g.engine->prefs().set("7", 5);
  g.send({{"cmd", "call"}, {"name", "7"}, {"op", "UnLockLevels"}});
  engine::Object* seven = g.engine->find("7");
  EXPECT_FALSE(seven->get<engine::Button>()->interactable);
  EXPECT_EQ(seven->child(0)->get<engine::Text>()->color, (engine::Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(starsShown(*g.engine, "7"), 3) << "locking hides nothing already shown";
  json refused = g.sendRaw({{"cmd", "ui"}, {"name", "7"}});
  EXPECT_FALSE(refused["ok"].get<bool>());
  // The ui command answers with a refusal; a plain click on the locked button must load nothing
  // either, so the menu is still the scene a frame later.
  g.send({{"cmd", "click"}, {"name", "7"}});
  g.step();
  EXPECT_EQ(g.engine->sceneName(), "LevelMenu");
}

TEST(LevelMenu, TheDeleteKeyErasesTheStoreAndTheDisplayWaitsForTheNextVisit) {
  // "accept" has nothing to do with stars or locks; it is here to show that the key empties the
  // whole store.
  auto g = menuWith({{"Star2", 2}, {"accept", 1}});
  g.send({{"cmd", "key"}, {"key", "delete"}, {"action", "down"}});
  g.step();
  EXPECT_TRUE(g.engine->prefs().values().empty());
  EXPECT_EQ(starsShown(*g.engine, "2"), 2);
  // The key is let go before the second visit, so the entries checked below are written with no
  // Delete key held.
  g.send({{"cmd", "key"}, {"key", "delete"}, {"action", "up"}});
  g.engine->loadScene("LevelMenu");
  g.step(2);
  EXPECT_EQ(starsShown(*g.engine, "2"), 0);
  // The new visit writes the level entries again, so "20" is back at 1, while the erased "Star2"
  // stays gone and its button shows no stars.
  EXPECT_EQ(g.engine->prefs().get("20"), 1);
}

TEST(LevelMenu, ALevelButtonLoadsItsLevelWithAClickSound) {
  auto g = menuWith({});
  g.send({{"cmd", "click"}, {"name", "12"}});
  g.step();
  EXPECT_EQ(g.engine->sceneName(), "12");
  bool clicked = false;
  // The event log survives the scene change, so the sound can be looked up once the menu is gone.
  // The object "12" is the menu button, which shares its name with the level it loads.
  for (auto& s : eventsOf(*g.engine, "sound"))
    clicked = clicked || (s.fields["object"] == "12" && s.fields["clip"] == "sounds/puzzle_click.wav");
  EXPECT_TRUE(clicked);
  g.step();
  EXPECT_EQ(g.engine->find("LevelCaption")->get<engine::Text>()->text, "L e v e l  12");
}

TEST(LevelButtons, EachOperationLoadsDirectlyOrActsOnThePanel) {
  struct Case {
    const char* level;
    const char* button;
    const char* scene;  // after the click; null: the level stays
    bool interstitial;
  } cases[] = {{"4", "ReloadButton", "4", false},       {"4", "HomeButton", "MainMenu", false},
               {"4", "MenuButton", "LevelMenu", false}, {"4", "PanelNext", "5", true},
               {"40", "PanelNext", "LevelMenu", true},  {"4", "PanelReload", "4", false},
               {"4", "PanelMenu", "LevelMenu", false}};
  for (const Case& c : cases) {
    auto g = puzzle_test::openLevel(c.level);
    g.step();
    // The panel is inactive until a win, so it is opened by hand to bring its buttons within reach
    // of a click.
    g.engine->find("LevComp")->setActive(true);
    g.send({{"cmd", "click"}, {"name", c.button}});
    g.step();
    EXPECT_EQ(g.engine->sceneName(), c.scene) << c.level << " " << c.button;
    // One start is the opening of the level, the other comes from the click. For the two reload
    // buttons the scene name is "4" before and after, so this count alone proves that the level
    // was loaded again.
    EXPECT_EQ(eventsOf(*g.engine, "scene-start").size(), 2u) << c.button;
    int ads = 0;
    for (auto& a : eventsOf(*g.engine, "ad"))
      ads += a.fields["kind"] == "interstitial" && a.fields["placement"] == "default";
    EXPECT_EQ(ads, c.interstitial ? 1 : 0) << c.button;
  }
}

TEST(LevelButtons, CloseHidesThePanelHintShowsTheHintsAndAdDoesNothing) {
  auto g = puzzle_test::openLevel("1");
  g.step();
  engine::Object* hint = g.engine->find("Hint1");
  EXPECT_FALSE(hint->activeSelf());
  g.send({{"cmd", "click"}, {"name", "HintButton"}});
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_EQ(g.component("GameManager", "GameManager")["clickCont"], 0) << "a HUD click starts nothing";
  // The hint's line runs through its markers in world space.
  auto* line = hint->get<engine::LineRenderer>();
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->position(1), g.engine->find("HintMark1_1")->position());

  g.engine->find("LevComp")->setActive(true);
  // Ad and Hint are called by name on PanelNext, so neither depends on which button carries it.
  // Neither may load a scene.
  g.send({{"cmd", "call"}, {"name", "PanelNext"}, {"op", "Ad"}});
  g.send({{"cmd", "call"}, {"name", "PanelNext"}, {"op", "Hint"}});
  g.send({{"cmd", "click"}, {"name", "PanelClose"}});
  EXPECT_FALSE(g.engine->find("LevComp")->activeSelf());
  EXPECT_EQ(g.engine->sceneName(), "1");
  // The scene name alone would not reveal a reload of level 1; an empty list of requests does.
  EXPECT_TRUE(eventsOf(*g.engine, "scene-request").empty());
}

TEST(LevelButtons, TheBackKeyGoesToTheMenuFromALevelAndHomeFromTheMenuOncePerPress) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"3", "LevelMenu"}, {"LevelMenu", "MainMenu"}};
  for (const Case& c : cases) {
    auto g = puzzle_test::openLevel(c.from);
    g.step();
    g.send({{"cmd", "key"}, {"key", "back"}, {"action", "down"}});
    // The key stays down through all three frames. If a held key acted again, level 3 would pass
    // through LevelMenu to MainMenu, and a second scene-request would be logged.
    g.step(3);
    EXPECT_EQ(g.engine->sceneName(), c.to) << c.from;
    EXPECT_EQ(eventsOf(*g.engine, "scene-request").size(), 1u) << c.from;
  }
}
