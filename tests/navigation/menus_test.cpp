// The main menu, its exit dialog and the pause panel, played through the
// game's own scenes with clicks and keys sent through the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "navigation/game_manager1.h"
#include "navigation/sprite_button.h"
#include "platform/ui/ui_rect.h"
#include "tests/navigation/nav_support.h"

using game::GameManager1;
using game::SpriteButton;
using nav_test::eventsWith;
using nlohmann::json;
using testing_support::eventsOf;
using testing_support::hasLog;

namespace {

// One frame at 60 a second. Time checks with a tolerance of half of this accept a single frame.
constexpr double kDt = 1.0 / 60.0;

// Each open starts over with a new engine and an empty trace, which is why tests can open a scene
// inside a loop and then expect no requests or addresses. Input goes through the driver, and
// results are read from the engine's objects and trace.
class Played : public testing_support::DrivenSceneTest {
 protected:
  void open(const std::string& scene) {
    drive(nav_test::openGame(scene), {.platform = false});
    run(0.1);
  }
  // Holds the back key for the given number of frames. No frame is stepped after the release, so
  // the caller has to run on before the game can see it.
  void back(int frames) {
    key("down");
    step(frames);
    key("up");
  }
  bool buttonOn(const std::string& name) { return object(name).get<SpriteButton>()->enabled(); }
  // While the game is paused its trace times stand still: the frame tells the real time.
  std::int64_t logFrame(const std::string& text) {
    // Takes the first matching line in the trace, or -1 when there is none, so callers assert a
    // positive frame before counting from it.
    auto found = events("log", "text", text);
    return found.empty() ? -1 : found.front().frame;
  }
  void stepTo(std::int64_t frame) {
    // A target already passed steps zero frames, so calls have to go forward in time; an earlier
    // moment would silently read the present one.
    send({{"cmd", "step"}, {"frames", std::max<std::int64_t>(0, frame - engine_->clock().frame())}});
  }
  std::vector<std::string> urls() {
    std::vector<std::string> out;
    for (auto& e : events("url")) out.push_back(e.fields["address"]);
    return out;
  }
};

const char* kMenuButtons[] = {"play", "privacy-policy", "more-games"};

}  // namespace

// ---- main menu ------------------------------------------------------------

TEST_F(Played, MenuShowsTheNoticeUntilAccepted_AcceptStoresTheChoiceAndCloses) {
  open("MainMenu");
  EXPECT_TRUE(object("PrivacyPanel").activeInHierarchy());
  click("play");  // the notice lies in front of play: the press does not reach it
  // Longer than the 0.8 s that play waits before asking for its scene, so a press that got through
  // would have shown by now.
  run(1.5);
  EXPECT_FALSE(GameManager1::Instance().Scene_name.has_value());
  EXPECT_TRUE(eventsOf(*engine_, "scene-request").empty());

  click("accept");
  run(0.5);
  EXPECT_EQ(engine_->prefs().get("accept"), 1);
  EXPECT_FALSE(object("PrivacyPanel").activeInHierarchy());

  // Opened again, the notice stays away once accepted; any other stored value asks again.
  for (int stored : {1, 0, 2, -1}) {
    // The choice has to be stored before the scene is loaded, since the menu decides at its start
    // whether to show the notice.
    engine_->prefs().set("accept", stored);
    engine_->loadScene("MainMenu");
    run(0.1);
    EXPECT_EQ(object("PrivacyPanel").activeInHierarchy(), stored != 1) << stored;
    // Showing or skipping the notice must not write the preference; only accept does.
    EXPECT_EQ(engine_->prefs().get("accept"), stored);
  }
  // The policy itself is still one tap away.
  engine_->prefs().set("accept", 1);
  // The loop ended with -1 stored and the notice open in front of the buttons, so the menu is
  // loaded afresh.
  engine_->loadScene("MainMenu");
  run(0.1);
  click("privacy-policy");
  run(0.5);
  EXPECT_EQ(urls(), std::vector<std::string>{"https://example.com/biryani/privacy-policy.html"});
}

TEST_F(Played, PlayStoresTheTargetAndAsksForTheLoadingScene0_8sLater) {
  open("MainMenu");
  click("accept");
  run(0.5);
  click("play");
  run(0.1);
  auto sounds = eventsWith(*engine_, "sound", "object", "play");
  ASSERT_FALSE(sounds.empty());
  double pressed = sounds.back().time;  // the completed press
  EXPECT_EQ(sounds.back().fields["clip"], "sounds/pop.wav");
  // The target is stored at the press, well before the loading scene that will read it is asked
  // for.
  EXPECT_EQ(GameManager1::Instance().Scene_name, "Selection_br");
  ASSERT_TRUE(nav_test::runUntilScene(*engine_, "Loading_br", 2));
  EXPECT_NEAR(nav_test::timeOf(*engine_, "scene-request", "scene", "Loading_br") - pressed, 0.8, kDt / 2);
}

TEST_F(Played, MoreGamesAndPrivacyOpenTheirPages) {
  open("MainMenu");
  click("accept");
  run(0.5);
  click("more-games");
  run(0.5);
  click("privacy-policy");
  run(0.5);
  EXPECT_EQ(urls(), (std::vector<std::string>{"market://dev?id=5550000000000000001",
                                              "https://example.com/biryani/privacy-policy.html"}));
  EXPECT_EQ(engine_->sceneName(), "MainMenu");
}

// ---- exit dialog ----------------------------------------------------------

TEST_F(Played, BackKeySlidesTheDialogInAndTheMenuButtonsStopReacting) {
  open("MainMenu");
  click("accept");
  run(0.5);
  EXPECT_FLOAT_EQ(object("ExitDialog").position().x, -10);

  back(1);
  // A single frame of the key is enough: the buttons go dead as the slide begins, not when it
  // ends.
  for (const char* b : kMenuButtons) EXPECT_FALSE(buttonOn(b)) << b;
  run(0.25);
  float midway = object("ExitDialog").position().x;
  EXPECT_GT(midway, -10);
  run(0.1);  // ease-out-back: past the target first, then it settles
  EXPECT_GT(object("ExitDialog").position().x, 0.5f);
  // The waits add up to 0.5 s after the key's one frame, by which time the slide has ended exactly
  // on its target.
  run(0.15);
  EXPECT_FLOAT_EQ(object("ExitDialog").position().x, 0);
  EXPECT_EQ(engine_->sceneName(), "MainMenu");
  EXPECT_TRUE(eventsOf(*engine_, "scene-request").empty());

  click("play");
  click("more-games");
  // Outlasts play's 0.8 s delay, so the empty results below mean that the presses were ignored and
  // not merely still pending.
  run(1.5);
  EXPECT_TRUE(urls().empty());
  EXPECT_FALSE(GameManager1::Instance().Scene_name.has_value());

  back(10);  // no toggle: held again, it stays shown
  run(0.6);
  EXPECT_FLOAT_EQ(object("ExitDialog").position().x, 0);
}

TEST_F(Played, TheDialogAsksToRateBeforeGoingInTextsTheDriverReads) {
  open("MainMenu");
  // Reads the driver's reply and not the engine, so this also checks what the driver reports. The
  // fallback text makes a missing component a readable mismatch.
  auto textOf = [&](const std::string& name) {
    json reply = send({{"cmd", "object"}, {"name", name}});
    for (const json& c : reply["components"])
      if (c["type"] == "Text") return c["text"].get<std::string>();
    return std::string("(no text)");
  };
  auto operationOf = [&](const std::string& name) {
    json reply = send({{"cmd", "object"}, {"name", name}});
    for (const json& c : reply["components"])
      if (c["type"] == "Button") return c["operation"].get<std::string>();
    return std::string("(no button)");
  };
  EXPECT_EQ(textOf("DialogTitle"), "Enjoying Biryani Chef?");
  EXPECT_EQ(textOf("DialogLine"), "Rate us before you go");
  EXPECT_EQ(textOf("yes"), "RATE");
  EXPECT_EQ(textOf("no"), "EXIT");
  EXPECT_EQ(operationOf("yes"), "YesBtn");
  EXPECT_EQ(operationOf("no"), "NoBtn");
  EXPECT_EQ(operationOf("close"), "XBtn");
  // Shown, each label sits on the screen inside the dialog.
  click("accept");
  back(1);
  // The slide has to be over first: midway the dialog would not be centred at x = 960.
  run(0.6);
  engine::Rect dialog = engine::screenRectOf(object("ExitDialog"));
  EXPECT_NEAR(dialog.centre().x, 960, 0.5f);
  for (const char* part : {"DialogTitle", "DialogLine", "yes", "no"}) {
    engine::Rect r = engine::screenRectOf(object(part));
    EXPECT_GE(r.x, dialog.x) << part;
    EXPECT_LE(r.x + r.w, dialog.x + dialog.w) << part;
    EXPECT_GE(r.y, dialog.y) << part;
    EXPECT_LE(r.y + r.h, dialog.y + dialog.h) << part;
  }
}

TEST_F(Played, BackWhileTheDialogSlidesOrStandsOpenChangesNothing) {
  open("MainMenu");
  click("accept");
  run(0.5);
  back(1);
  run(0.2);
  // Pressed again mid-slide: the same slide goes on, it does not start anew.
  std::vector<float> alone, pressed;
  // Samples the position after each of 20 frames. With press set, the back key goes down first and
  // stays down for all of them.
  auto record = [&](std::vector<float>& xs, bool press) {
    if (press) send({{"cmd", "key"}, {"key", "back"}, {"action", "down"}});
    for (int i = 0; i < 20; ++i) {
      send({{"cmd", "step"}});
      xs.push_back(object("ExitDialog").position().x);
    }
    send({{"cmd", "key"}, {"key", "back"}, {"action", "up"}});
  };
  record(pressed, true);
  open("MainMenu");
  click("accept");
  run(0.5);
  back(1);
  run(0.2);
  record(alone, false);
  // Both runs are at the same point when recording starts: 1 frame of the key and 12 of waiting.
  // Steps are of equal length, so the floats can be compared exactly. 20 frames more make 33, or
  // 0.55 s, and the slide has ended.
  EXPECT_EQ(pressed, alone);
  EXPECT_FLOAT_EQ(object("ExitDialog").position().x, 0);

  // Sliding out, a press does not bring it back.
  click("close");
  run(0.2);
  back(1);
  run(0.6);
  EXPECT_FLOAT_EQ(object("ExitDialog").position().x, -10);
  for (const char* b : kMenuButtons) EXPECT_TRUE(buttonOn(b)) << b;
  // Once it is out, one press opens it again, and holding does not leave the menu.
  back(120);
  // The key was held for 120 frames, two seconds, before this.
  run(0.6);
  EXPECT_FLOAT_EQ(object("ExitDialog").position().x, 0);
  EXPECT_TRUE(eventsOf(*engine_, "scene-request").empty());
}

TEST_F(Played, CloseAndYesSlideTheDialogOut_YesOpensTheStorePage_NoQuits) {
  for (const char* answer : {"close", "yes", "no"}) {
    open("MainMenu");
    click("accept");
    run(0.5);
    back(1);
    run(0.6);
    click(answer);
    std::string a = answer;
    // The overshoot past -10 exists only midway, so the lowest x is tracked frame by frame over 36
    // frames (0.6 s) instead of being read at the end.
    float lowest = object("ExitDialog").position().x;
    for (int frame = 0; frame < 36; ++frame) {
      send({{"cmd", "step"}});
      lowest = std::min(lowest, object("ExitDialog").position().x);
    }
    if (a != "no") {
      EXPECT_LT(lowest, -10.5f) << a << ": ease-out-back overshoots on the way out";
    }
    if (a == "no") {
      EXPECT_FALSE(eventsOf(*engine_, "quit").empty());
      EXPECT_TRUE(engine_->quitRequested());
      // A game that has asked to quit has no menu to come back to, so the checks below are for the
      // other two answers.
      continue;
    }
    EXPECT_TRUE(eventsOf(*engine_, "quit").empty()) << a;
    EXPECT_FLOAT_EQ(object("ExitDialog").position().x, -10) << a;
    for (const char* b : kMenuButtons) EXPECT_TRUE(buttonOn(b)) << a << " " << b;
    EXPECT_EQ(urls(), a == "yes" ? std::vector<std::string>{"market://details?id=com.example.biryani"}
                                 : std::vector<std::string>{})
        << a;
    EXPECT_EQ(engine_->sceneName(), "MainMenu");
    // The menu reacts again.
    click("more-games");
    run(0.5);
    // Only the last address is compared, because after "yes" the store page is already in the
    // list.
    EXPECT_EQ(urls().back(), "market://dev?id=5550000000000000001") << a;
  }
}

// ---- pause panel ----------------------------------------------------------

TEST_F(Played, PauseSwitchesTheButtonsAtOnceAndGrowsThePanelAfterHalfASecond) {
  open("Mixing");
  EXPECT_FLOAT_EQ(object("P_Bg").localScale().x, 0);
  EXPECT_FALSE(buttonOn("P_Resume_X"));
  click("Paused_Menu");
  run(0.1);
  std::int64_t pressed = logFrame("Paused Fun Activate");
  ASSERT_GT(pressed, 0);
  EXPECT_FALSE(buttonOn("Paused_Menu"));
  EXPECT_TRUE(buttonOn("P_Resume_X"));

  // The panel moves in real seconds while the game stands still.
  auto panelAt = [&](double since) {
    // Rounded, since a quotient just below a whole number would otherwise lose a frame: 0.5 s less
    // one frame gives 29, and 0.75 s gives 45. Pressed is captured by reference, so once it is set
    // anew for resume, the same helper counts from that press.
    stepTo(pressed + std::lround(since / kDt));
    return object("P_Bg").localScale();
  };
  // Frame 29 is the last one before the growth starts, and the panel is full size at frame 60:
  // half a second of delay, then half a second of movement.
  EXPECT_FLOAT_EQ(panelAt(0.5 - kDt).x, 0);
  engine::Vec3 growing = panelAt(0.75);
  EXPECT_GT(growing.x, 0.2f);
  EXPECT_FLOAT_EQ(growing.x, growing.y);
  EXPECT_GT(panelAt(0.85).x, 1.05f);  // ease-out-back overshoots, then settles
  engine::Vec3 shown = panelAt(1.0);
  EXPECT_EQ(shown, (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(engine_->sceneName(), "Mixing");

  // Resume: the mirror image.
  click("P_Resume_X");
  run(0.1);
  pressed = logFrame("Resume Fun Activate");
  ASSERT_GT(pressed, 0);
  EXPECT_TRUE(buttonOn("Paused_Menu"));
  EXPECT_FALSE(buttonOn("P_Resume_X"));
  EXPECT_FLOAT_EQ(panelAt(0.5 - kDt).x, 1);
  EXPECT_GT(panelAt(0.55).x, 1);  // ease-in-back pulls back first
  EXPECT_LT(panelAt(0.9).x, 1);
  EXPECT_EQ(panelAt(1.0), (engine::Vec3{0, 0, 0}));
}

TEST_F(Played, OpenedAndClosedWithinTheDelayTheLastPressWins) {
  open("Mixing");
  engine::Object& menu = object("PauseMenu");
  // Calls the operation directly, so the test depends neither on where the buttons are nor on
  // which of them react.
  engine_->dispatch([&] { menu.invoke("Paused_Fun"); });
  run(0.2);
  // 0.2 s after the pause, inside its 0.5 s delay. If the waiting growth were not dropped, the
  // panel could still open after the resume.
  engine_->dispatch([&] { menu.invoke("Resume_Fun"); });
  run(1.5);
  EXPECT_EQ(object("P_Bg").localScale(), (engine::Vec3{0, 0, 0}));
}

TEST_F(Played, HomeBackAndRestartLogAndLoadOneSecondLater) {
  struct Case {
    const char* button;
    const char* line;
    // Compared as a whole: home asks by name, while back and restart ask by build index. Mixing is
    // 4, so back gives 3 and restart 4.
    json request;  // the scene-request fields
    const char* lands;
  };
  for (const Case& c :
       {Case{"P_Home", "Go to the Home Screen (MainMenu)", {{"scene", "MainMenu"}}, "MainMenu"},
        Case{"P_Back", "Go to the Previous Page ", {{"index", 3}}, "cutting_br"},
        Case{"P_Restart", "Reload the Current Scene ", {{"index", 4}}, "Mixing"}}) {
    open("Mixing");  // build index 4
    // Set after open, to show at the end that leaving through the panel leaves the shared state
    // alone.
    GameManager1::Instance().Scene_name = "Mixing";
    GameManager1::Instance().pato = "Aloo";
    engine_->dispatch([&] { object("PauseMenu").invoke("Paused_Fun"); });
    // The panel needs a full second to open, and its buttons are clicked on the screen, so it has
    // to be at full size first.
    run(1.1);
    click(c.button);
    run(0.1);
    std::int64_t pressed = logFrame(c.line);
    ASSERT_GT(pressed, 0) << c.button;
    ASSERT_TRUE(eventsOf(*engine_, "scene-request").empty()) << c.button;
    // Together with the 0.1 s above this passes the one second mark. The exact delay is checked in
    // frames, as trace times stand still during a pause.
    run(1.0);
    auto requests = eventsOf(*engine_, "scene-request");
    ASSERT_EQ(requests.size(), 1u) << c.button;
    EXPECT_EQ(requests[0].fields, c.request) << c.button;
    // One real second: the game is paused meanwhile.
    EXPECT_EQ(requests[0].frame - pressed, 60) << c.button;
    EXPECT_EQ(engine_->sceneName(), c.lands) << c.button;
    EXPECT_EQ(GameManager1::Instance().Scene_name, "Mixing") << c.button;
    EXPECT_EQ(GameManager1::Instance().pato, "Aloo") << c.button;
  }
}

TEST_F(Played, SocialButtonsByNumber) {
  struct Case {
    int button;
    const char* line;  // null: nothing at all
    const char* address;
  };
  // 0 and 4 lie just outside the numbers in use and must neither log nor open a page.
  for (const Case& c : {Case{0, nullptr, nullptr},
                        Case{1, "Go To The Facebook Page", "https://www.facebook.com/example.biryani"},
                        Case{2, "Go To The G+ Page", "https://www.instagram.com/example.biryani"},
                        Case{3, "Go To The More Games Link", "market://dev?id=5550000000000000002"},
                        Case{4, nullptr, nullptr}}) {
    open("Eating");
    // The scene may have logged lines of its own, so the count is compared with this one and not
    // with zero.
    std::size_t logsBefore = eventsOf(*engine_, "log").size();
    engine_->dispatch([&] { object("PauseMenu").invoke("Social_Buttons", c.button); });
    double called = engine_->clock().time();
    if (!c.line) {
      run(1);
      EXPECT_EQ(eventsOf(*engine_, "log").size(), logsBefore) << c.button;
      EXPECT_TRUE(urls().empty()) << c.button;
      continue;
    }
    EXPECT_TRUE(hasLog(*engine_, c.line)) << c.button;
    // 29 frames, one short of the delay: nothing may have opened yet. The single frame after it
    // makes 30, or 0.5 s, and the page opens.
    run(0.5 - kDt);
    EXPECT_TRUE(urls().empty()) << c.button;
    run(kDt);
    EXPECT_EQ(urls(), std::vector<std::string>{c.address}) << c.button;
    EXPECT_NEAR(nav_test::timeOf(*engine_, "url", "address", c.address) - called, 0.5, kDt / 2);
  }
}

TEST_F(Played, ThePageButtonsSendTheirNumbers) {
  open("Boiling");
  engine_->dispatch([&] { object("PauseMenu").invoke("Paused_Fun"); });
  run(1.1);
  for (const char* b : {"P_Page1", "P_Page2", "P_Page3"}) {
    click(b);
    // Longer than the 0.5 s before a page opens, so each address arrives before the next click and
    // the list keeps the order of the buttons.
    run(0.8);
  }
  EXPECT_EQ(urls(), (std::vector<std::string>{"https://www.facebook.com/example.biryani",
                                              "https://www.instagram.com/example.biryani",
                                              "market://dev?id=5550000000000000002"}));
}
