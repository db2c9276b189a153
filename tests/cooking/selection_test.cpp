// The selection screen played through the driver: the list's opening run,
// choosing a dish by tapping it, the puzzle control and the back key.
#include <gtest/gtest.h>

#include "platform/ui/scroll_view.h"
#include "tests/cooking/cooking_support.h"

namespace {

using nlohmann::json;

// One frame at 60 frames a second; the time tolerances below are given in multiples of it.
constexpr double kDt = 1.0 / 60.0;

class Selection : public cooking_test::Played {
 protected:
  // Straight into the scene, or through the loading screen with the music "bg" carried along.
  void openScreen(bool throughLoading = false) {
    if (!throughLoading) return open("Selection_br");
    open("Loading_br");
    // The loading screen goes on to the scene named in this field, so it is set before waiting for
    // the selection screen.
    setState("Scene_name", "Selection_br");
    send({{"cmd", "until"}, {"scene", "Selection_br"}, {"timeout", 6}});
    ASSERT_NE(engine_->find("bg"), nullptr);
  }
  json scroll() { return component("Panel", "ScrollView"); }
  float horizontal() { return scroll()["horizontalNormalizedPosition"].get<float>(); }
  float vertical() { return scroll()["verticalNormalizedPosition"].get<float>(); }
  void tapDish(const std::string& dish) { tapScreen(screen(dish)); }
};

TEST_F(Selection, TheListRunsOnceFromItsFarEndToItsStartInTwoSeconds) {
  openScreen();
  send({{"cmd", "until"}, {"trace", "\"L\""}, {"timeout", 1}});
  double started = timeOf("log", "text", "L");
  EXPECT_NEAR(started, 0.5 + kDt, 1e-9);  // the scene's first frame, then a 0.5 s wait
  // Already one frame's step below the far end, on both axes.
  float step = static_cast<float>(kDt) / 2;
  // The run covers 1 to 0 in two seconds, so one frame moves it by (1/60) / 2 = 0.0083, to about
  // 0.9917.
  EXPECT_EQ(horizontal(), 1.f + (0.f - 1.f) * step);
  EXPECT_EQ(vertical(), horizontal());
  // With the frame already taken, 61 of 120 frames have passed and the list stands at about 0.49.
  run(1.0);
  EXPECT_GT(horizontal(), 0.45f);
  EXPECT_LT(horizontal(), 0.55f);
  // Two seconds on it is exactly at the start, and stays there.
  send({{"cmd", "run"}, {"seconds", started + 2 + kDt - now()}});
  // Compared exactly, since the run must end on 0 and not merely close to it.
  EXPECT_EQ(horizontal(), 0.f);
  EXPECT_EQ(vertical(), 0.f);
  run(0.5);
  EXPECT_EQ(horizontal(), 0.f);
}

TEST_F(Selection, DuringTheRunAHandDragIsOverriddenAndAfterItTheListIsFree) {
  // The run's positions frame by frame, left alone.
  openScreen();
  run(1.0);
  // Both openings run the same 1.0 s, which falls inside the list's run, so the two sets of twelve
  // frames can be compared one by one and exactly.
  std::vector<float> alone;
  for (int i = 0; i < 12; ++i) {
    step();
    alone.push_back(horizontal());
  }
  // The same frames with a finger dragging the list the other way.
  openScreen();
  run(1.0);
  engine::Vec2 at = screen("Lucknow");
  send({{"cmd", "touch"}, {"id", 1}, {"phase", "began"}, {"x", at.x}, {"y", at.y}, {"space", "screen"}});
  for (int i = 0; i < 12; ++i) {
    // Moves the finger 40 pixels a frame, 480 in all, so a list that followed it would clearly
    // differ from the recorded positions.
    at.x += 40;
    send({{"cmd", "touch"}, {"id", 1}, {"phase", "moved"}, {"x", at.x}, {"y", at.y}, {"space", "screen"}});
    step();
    EXPECT_EQ(horizontal(), alone[i]) << "frame " << i;
  }
  send({{"cmd", "touch"}, {"id", 1}, {"phase", "ended"}, {"x", at.x}, {"y", at.y}, {"space", "screen"}});
  // Brings the time to 2.7 s, past the end of the run at about 2.52 s.
  run(1.5);
  ASSERT_EQ(horizontal(), 0.f);
  // After the run a drag to the left brings the far dishes into view.
  engine::Vec2 from = screen("Lucknow");
  send({{"cmd", "drag"}, {"from", {from.x, from.y}}, {"to", {from.x - 500, from.y}}, {"space", "screen"}});
  EXPECT_GT(horizontal(), 0.5f);
  EXPECT_TRUE(events("ui-click").empty()) << "a drag does not choose";
}

TEST_F(Selection, TappingADishHighlightsItStoresItAndLeavesForTheBoard) {
  openScreen();
  // Waits out the opening run, which ends at about 2.52 s, so the card stands still when it is
  // tapped.
  run(2.6);
  double tapped = now();
  tapDish("Lahore");
  EXPECT_EQ(state()["pato"], nullptr) << "read after the wait, not at the tap";
  auto heard = events("sound", "object", "Lahore");
  ASSERT_EQ(heard.size(), 1u) << "the tap itself is heard";
  EXPECT_EQ(heard[0].fields["clip"], "sounds/choice_tap.wav");
  send({{"cmd", "until"}, {"trace", "\"emitter\""}, {"timeout", 1}});
  // The highlight comes half a second after the tap. The two frames of slack allow for the frames
  // that the tap itself takes.
  EXPECT_NEAR(timeOf("emitter", "object", "holo") - tapped, 0.5, 2 * kDt);
  json s = state();
  EXPECT_EQ(s["pato"], "Lahore");
  // The scene to follow the loading screen, stored together with the dish and before any scene is
  // requested.
  EXPECT_EQ(s["Scene_name"], "cutting_br");
  engine::Vec3 holo = position("holo"), card = position("Lahore");
  EXPECT_NEAR(holo.x, card.x, 1e-4);
  EXPECT_NEAR(holo.y, card.y, 1e-4);
  EXPECT_TRUE(events("scene-request").empty());

  send({{"cmd", "until"}, {"scene", "Loading_br"}, {"timeout", 2}});
  auto requests = events("scene-request");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fields["scene"], "Loading_br");
  // 1.3 s after the tap, which is 0.8 s after the highlight.
  EXPECT_NEAR(requests[0].time - tapped, 1.3, 2 * kDt);
  auto logged = events("log", "text", "Lahore");
  ASSERT_EQ(logged.size(), 1u);
  // The dish is logged in the very frame that asks for the loading screen.
  EXPECT_EQ(logged[0].frame, requests[0].frame);
}

TEST_F(Selection, OfTwoQuickTapsTheSecondIsRecorded) {
  openScreen();
  run(2.6);
  tapDish("Mumbai");
  // Places the second tap about 0.2 s after the first, well inside the first one's half-second
  // wait.
  run(0.2 - 2 * kDt);
  tapDish("Lahore");
  send({{"cmd", "until"}, {"trace", "\"emitter\""}, {"timeout", 1}});
  EXPECT_EQ(state()["pato"], "Lahore");
  EXPECT_NEAR(position("holo").x, position("Lahore").x, 1e-4);
  send({{"cmd", "until"}, {"scene", "Loading_br"}, {"timeout", 2}});
  // Checked again once the scene has changed, so that a late effect of the first tap would show as
  // "Mumbai".
  EXPECT_EQ(state()["pato"], "Lahore");
  EXPECT_FALSE(events("log", "text", "Lahore").empty());
  EXPECT_TRUE(events("log", "text", "Mumbai").empty());
}

TEST_F(Selection, APressAfterTheTapThatSelectsNothingLeavesNothingChosen) {
  for (bool onPause : {false, true}) {
    SCOPED_TRACE(onPause ? "the pause button" : "empty space");
    openScreen();
    // A value set beforehand tells a pato that was left alone from one that was overwritten or
    // cleared.
    setState("pato", "Mumbai");
    run(2.6);
    tapDish("Lahore");
    // Either press comes within the half-second wait and takes the selection off the dish, so
    // nothing is selected when the wait ends.
    if (onPause)
      click("Paused_Menu");
    else
      tapScreen({150, 980});
    run(2);
    EXPECT_EQ(state()["pato"], "Mumbai");
    EXPECT_EQ(state()["Scene_name"], nullptr);
    EXPECT_TRUE(events("emitter", "object", "holo").empty());
    EXPECT_TRUE(events("scene-request", "scene", "Loading_br").empty());
    EXPECT_EQ(engine_->sceneName(), "Selection_br");
  }
}

TEST_F(Selection, TheOpenPausePanelDrawsOverTheListAndTakesItsPresses) {
  openScreen();
  run(2.6);
  click("Paused_Menu");
  run(1.2);
  // The panel must have grown to full size first, or the press below might land beside it and
  // prove nothing.
  ASSERT_EQ(object("P_Bg")["scale"][0], 1.0);
  // Hyderabad's card lies under the panel: the press is the panel's.
  tapDish("Hyderabad");
  run(1.5);
  EXPECT_TRUE(events("ui-click").empty());
  EXPECT_EQ(state()["pato"], nullptr);
  EXPECT_EQ(send({{"cmd", "selected"}})["selected"], nullptr);
  for (const char* name : {"P_Bg", "P_Resume_X"}) {
    bool over = false;
    // Kept in a local because the loop refers to its components; looping over a part of a
    // temporary reply would leave that reference dangling.
    json reply = object(name);
    for (const json& c : reply["components"]) over = over || c.value("overCanvas", false);
    EXPECT_TRUE(over) << name;
  }
  // Closed again, the list takes taps.
  click("P_Resume_X");
  run(1.2);
  tapDish("Hyderabad");
  // Just past the half-second wait after which a tapped dish is stored.
  run(0.6);
  EXPECT_EQ(state()["pato"], "Hyderabad");
}

TEST_F(Selection, ThePuzzleControlShowsTheBannerDropsTheMusicAndLoadsTheLevelMenuAtOnce) {
  for (bool withMusic : {true, false}) {
    SCOPED_TRACE(withMusic ? "music carried in" : "started directly");
    openScreen(withMusic);
    // Both fields get values that the puzzle control must leave as they are. The second also
    // replaces what the route through the loading screen stored.
    setState("pato", "Karachi");
    setState("Scene_name", "Mumbai");
    std::size_t adsBefore = events("ad").size();
    run(0.5);
    click("puzzle");
    send({{"cmd", "until"}, {"scene", "LevelMenu"}, {"timeout", 2}});
    // Filtered by scene, because the route through the loading screen has requests of its own in
    // the trace.
    auto request = events("scene-request", "scene", "LevelMenu");
    ASSERT_EQ(request.size(), 1u);
    auto ads = events("ad", "kind", "banner");
    ASSERT_GT(ads.size(), adsBefore);
    EXPECT_EQ(ads.back().frame, request[0].frame);
    EXPECT_EQ(ads.back().fields["placement"], "top");
    // The menu's music goes; the puzzle mode brings its own.
    ASSERT_EQ(engine_->findAll("bg").size(), 1u);
    EXPECT_EQ(component("bg", "AudioSource")["clip"], "sounds/music_puzzle.wav");
    EXPECT_EQ(state()["pato"], "Karachi");
    EXPECT_EQ(state()["Scene_name"], "Mumbai");
    EXPECT_TRUE(events("warning").empty()) << events("warning")[0].fields.dump();
  }
}

TEST_F(Selection, TheBackKeyDropsTheMusicAndLoadsTheSceneBelow) {
  for (bool withMusic : {true, false}) {
    SCOPED_TRACE(withMusic ? "music carried in" : "started directly");
    openScreen(withMusic);
    // The reference turns false once its object is destroyed. When the scene was started directly
    // there may be no music to follow, and the later check then holds from the start.
    engine::Ref<engine::Object> carried = engine_->find("bg");
    // Arriving through the loading screen has already left requests in the trace, so only the
    // increase counts.
    std::size_t before = events("scene-request").size();
    run(0.2);
    key("down");
    step();
    key("up");
    auto requests = events("scene-request");
    ASSERT_EQ(requests.size(), before + 1) << "one request for one held frame";
    EXPECT_EQ(requests.back().fields["index"], 1);
    // The request is made in the frame of the key press, and the scene changes with the next step.
    step();
    EXPECT_EQ(engine_->sceneName(), "MainMenu");
    // The carried music went; the menu starts its own.
    EXPECT_FALSE(carried);
    ASSERT_EQ(engine_->findAll("bg").size(), 1u);
    EXPECT_TRUE(events("warning").empty());
  }
}

}  // namespace

TEST(SelectionSetUp, AListThatIsNoScrollViewIsNamedInAWarning) {
  cooking_test::resetState();
  testing_support::SceneFolder folder;
  // A scene with only a bare "Panel" and the selection script: the list is found by name but has
  // no ScrollView to move.
  auto e = testing_support::openObjects(
      folder, "Test",
      {{{"name", "Panel"}}, {{"name", "Selection"}, {"components", {{{"type", "selection_br"}}}}}});
  testing_support::runFor(*e, 1);
  std::vector<std::string> warned = cooking_test::warnings(*e, "");
  ASSERT_EQ(warned.size(), 1u) << "the list cannot run, and says why";
  EXPECT_NE(warned[0].find("\"Panel\""), std::string::npos) << warned[0];
  EXPECT_NE(warned[0].find("ScrollView"), std::string::npos) << warned[0];
  // "L" marks the start of the run, so its absence shows that the run never began.
  EXPECT_FALSE(testing_support::hasLog(*e, "L"));
}

TEST(SelectionSetUp, AFrameLongerThanTheRunEndsItInOneStepExactlyAtTheStart) {
  auto e = cooking_test::openGame("Selection_br");
  auto* list = e->find("Panel")->get<engine::ScrollView>();
  e->step(0.4, 0.4);  // the scene starts; the run waits 0.5 s
  // Put somewhere in between by hand, so that ending at 0 on both axes can only come from the run.
  list->setHorizontalNormalizedPosition(0.7f);
  list->setVerticalNormalizedPosition(0.7f);
  ASSERT_FALSE(testing_support::hasLog(*e, "L"));
  // This one step covers the last 0.1 s of the wait and more than the whole run. Unclamped, 2.5 /
  // 2 = 1.25 of the way would put the list at -0.25 instead of 0.
  e->step(2.5, 2.5);
  EXPECT_TRUE(testing_support::hasLog(*e, "L"));
  EXPECT_EQ(list->horizontalNormalizedPosition(), 0.f);
  EXPECT_EQ(list->verticalNormalizedPosition(), 0.f);
}
