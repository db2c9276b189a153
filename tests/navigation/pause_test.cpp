// What the pause panel does to the game behind it, on the real scenes:
// pausing and resuming once however often they are asked, a scene change
// that clears a pause, a lost focus that opens the panel, and presses on
// the scene behind the open panel that reach nothing.
#include <gtest/gtest.h>

#include "navigation/game_manager1.h"
#include "navigation/sprite_button.h"
#include "platform/tween/tweens.h"
#include "tests/navigation/nav_support.h"

using nlohmann::json;
using testing_support::eventsOf;

namespace {

class Paused : public testing_support::DrivenSceneTest {
 protected:
  void open(const std::string& scene) {
    drive(nav_test::openGame(scene));
    run(0.2);
  }
  void call(const std::string& op) { send({{"cmd", "call"}, {"name", "PauseMenu"}, {"op", op}}); }
};

TEST_F(Paused, PausingTwiceOrResumingTwiceActsOnce) {
  open("Boiling");
  call("Paused_Fun");
  call("Paused_Fun");
  run(0.3);
  call("Paused_Fun");
  run(1.0);
  EXPECT_EQ(logCount("Paused Fun Activate"), 1);
  EXPECT_EQ(engine_->find("P_Bg")->localScale(), (engine::Vec3{1, 1, 1})) << "one scale-up, ended";
  double still = now();
  run(0.5);
  EXPECT_EQ(now(), still);

  call("Resume_Fun");
  call("Resume_Fun");
  run(1.2);
  call("Resume_Fun");
  EXPECT_EQ(logCount("Resume Fun Activate"), 1);
  EXPECT_EQ(engine_->find("P_Bg")->localScale(), (engine::Vec3{0, 0, 0}));
  double moving = now();
  run(0.5);
  EXPECT_NEAR(now() - moving, 0.5, 1e-9) << "game time runs again, at its own pace";
  EXPECT_TRUE(engine_->find("Paused_Menu")->get<game::SpriteButton>()->enabled());
}

TEST_F(Paused, APauseAskedForAsTheSceneChangesDoesNotReachTheNextScene) {
  open("Mixing");
  engine_->dispatch([&] {
    engine_->loadScene("Boiling");
    engine_->find("PauseMenu")->invoke("Paused_Fun");
  });
  run(0.1);
  ASSERT_EQ(engine_->sceneName(), "Boiling");
  EXPECT_FALSE(engine_->clock().paused());
  double t = now();
  run(0.5);
  EXPECT_NEAR(now() - t, 0.5, 1e-9);
  EXPECT_EQ(engine_->find("P_Bg")->localScale(), (engine::Vec3{0, 0, 0}));
  EXPECT_FALSE(engine_->find("P_Shade")->activeSelf());

  // Paused, the panel's home still leaves after one (real) second.
  call("Paused_Fun");
  run(1.1);
  call("Home_Fun");
  run(1.05);
  EXPECT_EQ(engine_->sceneName(), "MainMenu");
  EXPECT_FALSE(engine_->clock().paused());
}

TEST_F(Paused, LosingTheFocusOpensThePanelOnce) {
  open("cutting_br");
  send({{"cmd", "blur"}});
  run(0.1);
  EXPECT_EQ(logCount("Paused Fun Activate"), 1);
  EXPECT_TRUE(engine_->clock().paused());
  send({{"cmd", "blur"}});
  run(1.2);
  EXPECT_EQ(logCount("Paused Fun Activate"), 1) << "already paused";
  EXPECT_EQ(engine_->find("P_Bg")->localScale(), (engine::Vec3{1, 1, 1}));

  // A scene without the panel goes on.
  open("MainMenu");
  send({{"cmd", "blur"}});
  double t = now();
  run(0.5);
  EXPECT_NEAR(now() - t, 0.5, 1e-9);
}

TEST_F(Paused, PressesOnTheSceneBehindTheOpenPanelReachNothing) {
  // The pan station: a bowl dragged to the pan and the home button.
  open("Mixing");
  call("Paused_Fun");
  run(1.2);
  engine::Vec3 bowl = engine_->find("oil")->position();
  send({{"cmd", "drag"}, {"from", {bowl.x, bowl.y}}, {"to", {0, -0.5}}, {"frames", 20}});
  send({{"cmd", "click"}, {"name", "home"}});
  run(1.0);
  ASSERT_EQ(engine_->sceneName(), "Mixing");
  EXPECT_EQ(engine_->find("oil")->position(), bowl);
  EXPECT_EQ(logCount("in pan"), 0);
  EXPECT_TRUE(eventsOf(*engine_, "scene-request").empty());

  // The choice list, a UI canvas under the panel.
  open("Selection_br");
  run(2.6);
  call("Paused_Fun");
  run(1.2);
  send({{"cmd", "click"}, {"name", "Hyderabad"}});
  run(1.5);
  EXPECT_FALSE(game::GameManager1::Instance().pato.has_value());
  EXPECT_TRUE(eventsOf(*engine_, "ui-click").empty());
}

}  // namespace
