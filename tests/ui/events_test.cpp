// Presses on buttons: selection, clicks, the claim on the pointer, touches.
#include "platform/ui/button.h"
#include "tests/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Button;

constexpr engine::Vec2 kPlay{960, 540}, kLocked{1360, 540}, kEmpty{50, 1000};

TEST_F(UiTest, APressSelectsTheButtonAndAReleaseOverItInvokesTheOperation) {
  open();
  down(kPlay);
  EXPECT_EQ(selectedName(), "Play");
  EXPECT_TRUE(get<Button>("Play").pressed());
  EXPECT_TRUE(probe().hits.empty());  // a press alone does not click
  up(kPlay);
  EXPECT_EQ(probe().hits, std::vector<int>{7});
  EXPECT_FALSE(get<Button>("Play").pressed());
  EXPECT_EQ(selectedName(), "Play");
  auto clicks = testing_support::eventsOf(*engine, "ui-click");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].fields["object"], "Play");
  EXPECT_EQ(clicks[0].fields["operation"], "hit");
}

TEST_F(UiTest, AReleaseAwayFromTheButtonDoesNotClick) {
  open();
  down(kPlay);
  move({1500, 200});
  EXPECT_FALSE(get<Button>("Play").pressed());
  up({1500, 200});
  // Sliding back over it before letting go clicks after all.
  down(kPlay);
  move({1500, 200});
  move(kPlay);
  up(kPlay);
  EXPECT_EQ(probe().hits, std::vector<int>{7});
}

TEST_F(UiTest, ANonInteractableButtonIgnoresPressesButKeepsThemFromTheScene) {
  open();
  tap(kPlay);
  probe().claims.clear();
  tap(kLocked);
  EXPECT_EQ(probe().hits, std::vector<int>{7});
  EXPECT_FALSE(events().hasSelection());  // the press selected nothing
  EXPECT_EQ(probe().claims, (std::vector<bool>{true, true}));

  // Made interactable again, it clicks with its own argument.
  get<Button>("Locked").interactable = true;
  tap(kLocked);
  EXPECT_EQ(probe().hits, (std::vector<int>{7, 9}));
  EXPECT_EQ(selectedName(), "Locked");
}

TEST_F(UiTest, APressOnEmptySpaceClearsTheSelection) {
  open();
  tap(kPlay);
  ASSERT_TRUE(events().hasSelection());
  tap(kEmpty);
  EXPECT_FALSE(events().hasSelection());
  EXPECT_EQ(probe().hits, std::vector<int>{7});
}

TEST_F(UiTest, TheUiClaimsEveryFrameOfItsPressBeforeBehavioursRun) {
  open();
  down(kPlay);
  move(kPlay);
  up(kPlay);
  EXPECT_EQ(probe().claims, (std::vector<bool>{true, true, true}));
  probe().claims.clear();
  down(kEmpty);
  move(kPlay);  // a press that began outside the UI stays the scene's
  up(kPlay);
  EXPECT_EQ(probe().claims, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(probe().hits, std::vector<int>{7});
}

// Counts the collider presses of its object.
class PressCounter : public engine::Behaviour {
 public:
  int downs = 0;
  void onPointerDown() override { ++downs; }
};

TEST_F(UiTest, AButtonOverASceneColliderKeepsThePressFromIt) {
  json scene = uiScene();
  // 4 x 4 world units round the origin: screen [744, 1176] x [324, 756], behind Play.
  scene["objects"].push_back(
      {{"name", "Crate"},
       {"components", {{{"type", "BoxCollider2D"}, {"size", {4, 4}}}, {{"type", "PressCounter"}}}}});
  folder.addScene("Ui", scene);
  engine = testing_support::makeEngine(folder);
  engine->registry().add<Probe>("Probe");
  engine->registry().add<PressCounter>("PressCounter");
  ASSERT_EQ(engine->openScene("Ui"), "");
  engine->step();
  tap(kPlay);
  EXPECT_EQ(get<PressCounter>("Crate").downs, 0);
  EXPECT_EQ(probe().hits, std::vector<int>{7});
  tap({800, 400});  // the crate, clear of the UI
  EXPECT_EQ(get<PressCounter>("Crate").downs, 1);
}

TEST_F(UiTest, TheTopmostButtonTakesThePressAndADisabledOneLetsItThrough) {
  open({{"objects",
         {{{"name", "Receiver"}, {"components", {{{"type", "Probe"}}}}},
          {{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children", {button("Under", {0, 0}, 1), button("Over", {50, 0}, 2)}}}}}});
  tap({1000, 540});  // where both overlap
  tap({900, 540});   // Under alone
  get<Button>("Over").setEnabled(false);
  tap({1000, 540});
  EXPECT_EQ(probe().hits, (std::vector<int>{2, 1, 1}));
}

TEST_F(UiTest, ATouchPressesLikeThePointerAndATapReportedBothWaysClicksOnce) {
  open();
  engine->input().setTouch(4, engine::TouchPhase::Began, kPlay);
  engine->step();
  EXPECT_EQ(selectedName(), "Play");
  EXPECT_TRUE(engine->input().pointerClaimed());
  engine->input().setTouch(4, engine::TouchPhase::Ended, kPlay);
  engine->step();
  EXPECT_EQ(probe().hits, std::vector<int>{7});

  // A phone reports the finger as a touch and as the pointer at once.
  engine->input().setTouch(5, engine::TouchPhase::Began, kPlay);
  down(kPlay);
  engine->input().setTouch(5, engine::TouchPhase::Ended, kPlay);
  up(kPlay);
  engine->step();
  EXPECT_EQ(probe().hits, (std::vector<int>{7, 7}));
}

}  // namespace
}  // namespace ui_test
