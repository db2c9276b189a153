// The scene contract: every scene of the build order loads, and every
// object, button and operation its behaviours look up is there, so a
// missing one is caught before anyone plays.
#include <gtest/gtest.h>

#include <set>

#include "navigation/back_key.h"
#include "navigation/exit_dialog.h"
#include "navigation/loading.h"
#include "navigation/main_menu.h"
#include "navigation/paused_menu.h"
#include "navigation/sprite_button.h"
#include "platform/ui/graphics.h"
#include "tests/navigation/nav_support.h"

using game::SpriteButton;
using testing_support::eventsOf;

namespace {

// The flow's scenes, then the puzzle's menu and its levels "1", "2", ... in order.
const std::vector<std::string> kBuildOrder = [] {
  std::vector<std::string> order = {"Startup", "MainMenu",  "Selection_br", "cutting_br", "Mixing",
                                    "Boiling", "Toping_br", "Eating",       "Loading_br", "LevelMenu"};
  for (int level = 1; level <= 20; ++level) order.push_back(std::to_string(level));
  return order;
}();
// The scenes later work builds: they name themselves, apply the back key and carry the pause panel.
const std::set<std::string> kStandIns = {"Selection_br", "cutting_br", "Mixing",
                                         "Boiling",      "Toping_br",  "Eating"};

template <class T>
bool sceneHas(const engine::Engine& e) {
  bool found = false;
  e.forEachObject([&](engine::Object& o) { found = found || o.get<T>() != nullptr; });
  return found;
}

void expectButton(const engine::Engine& e, const std::string& scene, const std::string& name) {
  engine::Object* o = e.find(name);
  ASSERT_NE(o, nullptr) << scene << ": no object \"" << name << "\"";
  EXPECT_NE(o->get<SpriteButton>(), nullptr) << scene << ": \"" << name << "\" is not a sprite button";
}

// What every sprite button of a scene needs: its sprite, its frames, and a
// target that offers the operations it names.
void expectButtonsWork(const engine::Engine& e, const std::string& scene) {
  e.forEachObject([&](engine::Object& o) {
    SpriteButton* b = o.get<SpriteButton>();
    if (!b) return;
    std::string where = scene + ": button \"" + o.name() + "\"";
    EXPECT_TRUE(b->sprite) << where << " has no toolkit sprite";
    EXPECT_NE(b->buttonUpSpriteId, -1) << where;
    if (!b->buttonDownSprite.empty()) {
      EXPECT_NE(b->buttonDownSpriteId, -1) << where;
    }
    if (!b->buttonPressedSprite.empty()) {
      EXPECT_NE(b->buttonPressedSpriteId, -1) << where;
    }
    ASSERT_TRUE(b->targetObject) << where << " has no target";
    ASSERT_FALSE(b->ActionUp.empty()) << where;
    EXPECT_TRUE(b->targetObject->offers(b->ActionUp)) << where << ": target offers no " << b->ActionUp;
    if (!b->ActionDown.empty()) {
      EXPECT_TRUE(b->targetObject->offers(b->ActionDown)) << where;
    }
  });
}

}  // namespace

TEST(SceneContract, TheBuildOrderIsTheFlowsOrder) {
  auto e = nav_test::openGame("Startup");
  EXPECT_EQ(e->buildOrder(), kBuildOrder);
}

TEST(SceneContract, EverySceneHoldsWhatItsBehavioursLookUp) {
  for (const std::string& scene : kBuildOrder) {
    auto e = nav_test::openGame(scene);
    ASSERT_EQ(e->sceneName(), scene);
    testing_support::runFor(*e, 0.2);

    if (sceneHas<game::loading_br>(*e) || sceneHas<game::loading_br1>(*e)) {
      EXPECT_NE(e->find("l"), nullptr) << scene << ": no loading bar \"l\"";
      engine::Object* bg = e->find("bg");
      ASSERT_NE(bg, nullptr) << scene << ": no music \"bg\"";
      EXPECT_NE(bg->get<game::BgSoundScript>(), nullptr) << scene;
    }
    if (sceneHas<game::ExitDialog>(*e)) {
      EXPECT_NE(e->find("ExitDialog"), nullptr) << scene;
      EXPECT_FLOAT_EQ(e->find("ExitDialog")->position().x, -10) << scene << ": the dialog starts out of view";
      for (const char* b : {"play", "privacy-policy", "more-games"}) expectButton(*e, scene, b);
    }
    e->forEachObject([&](engine::Object& o) {
      if (auto* m = o.get<game::MainMenu>()) {
        EXPECT_TRUE(m->obj) << scene << ": MainMenu.obj is unset";
      }
      if (auto* a = o.get<game::AcceptPanel>()) {
        EXPECT_TRUE(a->panel) << scene << ": AcceptPanel.panel is unset";
      }
    });
    if (sceneHas<game::Paused_Menu>(*e)) {
      EXPECT_NE(e->find("P_Bg"), nullptr) << scene;
      for (const char* b : {"Paused_Menu", "P_Resume_X"}) expectButton(*e, scene, b);
    }
    expectButtonsWork(*e, scene);
    EXPECT_TRUE(eventsOf(*e, "warning").empty()) << scene << ": " << eventsOf(*e, "warning")[0].fields.dump();
  }
}

TEST(SceneContract, StandInScenesNameThemselvesApplyTheBackKeyAndCarryThePausePanel) {
  for (const std::string& scene : kStandIns) {
    auto e = nav_test::openGame(scene);
    e->step();
    bool named = false;
    e->forEachObject([&](engine::Object& o) {
      if (auto* t = o.get<engine::Text>()) named = named || t->text == scene;
    });
    EXPECT_TRUE(named) << scene;
    EXPECT_TRUE(sceneHas<game::BackKey>(*e)) << scene;
    ASSERT_TRUE(sceneHas<game::Paused_Menu>(*e)) << scene;

    // The panel starts closed: scale 0, pause on, resume off.
    EXPECT_EQ(e->find("P_Bg")->localScale(), (engine::Vec3{0, 0, 0})) << scene;
    EXPECT_TRUE(e->find("Paused_Menu")->get<SpriteButton>()->enabled()) << scene;
    EXPECT_FALSE(e->find("P_Resume_X")->get<SpriteButton>()->enabled()) << scene;
    std::map<std::string, std::vector<int>> actions;  // ActionUp -> item numbers
    for (auto& child : e->find("P_Bg")->children())
      if (auto* b = child->get<SpriteButton>()) actions[b->ActionUp].push_back(b->itemNumber);
    EXPECT_EQ(actions["Resume_Fun"], std::vector<int>{0}) << scene;
    EXPECT_EQ(actions["Home_Fun"], std::vector<int>{0}) << scene;
    EXPECT_EQ(actions["Back_Fun"], std::vector<int>{0}) << scene;
    EXPECT_EQ(actions["Restart_Fun"], std::vector<int>{0}) << scene;
    EXPECT_EQ(actions["Social_Buttons"], (std::vector<int>{1, 2, 3})) << scene;
  }
}
