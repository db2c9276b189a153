// The serving station played through the driver: the variant's dish, the
// choices and their refills, group "30", the list running past, moving on
// to "Eating", and the rewarded unlock of a locked choice.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "navigation/game_manager1.h"
#include "platform/core/trace_event.h"
#include "platform/services/local_ads.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/scroll_view.h"
#include "tests/cooking/table_play.h"

using game::GameManager1;
using nlohmann::json;

namespace {

// The game is stepped in whole frames, so an event can be seen only on a frame boundary; the
// timing checks below give their slack as a multiple of this length.
constexpr double kFrame = 1.0 / 60.0;

class Serving : public table_test::TablePlay {
 protected:
  engine::Vec3 local(const std::string& name) { return object(name).localPosition(); }
  // The component is used without a null check, so the named object must carry a Button; the same
  // holds for the Image in imageOn.
  bool buttonOn(const std::string& name) { return object(name).get<engine::Button>()->enabled(); }
  bool imageOn(const std::string& name) { return object(name).get<engine::Image>()->enabled(); }
  // Drags the choice list up by this many screen pixels.
  void scrollUp(float pixels) {
    // The drag is centred on the panel, so it starts and ends inside it as long as pixels stays
    // under the panel's height. Screen y grows downwards: scrollUp(300) goes from 150 below the
    // centre to 150 above.
    engine::Vec2 at = screenOf("Panel");
    send({{"cmd", "drag"},
          {"from", {at.x, at.y + pixels / 2}},
          {"to", {at.x, at.y - pixels / 2}},
          {"frames", 20},
          {"space", "screen"}});
  }
  // The outcome belongs to the running engine's ad service. Call this after open, which puts a new
  // engine in place, and call it again after each further open.
  void answerRewardedWith(engine::RewardedOutcome outcome) {
    engine_->system<engine::Services>()->localAds()->setRewardedOutcome(outcome);
  }
};

}  // namespace

TEST_F(Serving, EachVariantShowsItsOwnDishAndAnyOtherNameKeepsTheScenes) {
  struct Case {
    std::optional<std::string> pato;
    const char* dish;
  };
  // This is also Mumbai's own dish, so the Mumbai row alone cannot tell a lookup from the default;
  // the other five named variants do that.
  const char* scenes = "art/serve_dish_mumbai.svg";  // what the scene file gives "biryani"
  // The last four rows must fall back to the scene's picture. "lahore" shows that the match is
  // case-sensitive, and the empty name and the unset one are separate cases because pato is
  // optional.
  for (const Case& c :
       {Case{"Mumbai", "art/serve_dish_mumbai.svg"}, Case{"Hyderabad", "art/serve_dish_hyderabad.svg"},
        Case{"Lucknow", "art/serve_dish_lucknow.svg"}, Case{"Lahore", "art/serve_dish_lahore.svg"},
        Case{"Karachi", "art/serve_dish_karachi.svg"}, Case{"Aloo", "art/serve_dish_aloo.svg"},
        Case{"lahore", scenes}, Case{"Paris", scenes}, Case{"", scenes}, Case{std::nullopt, scenes}}) {
    open("Toping_br", c.pato);
    EXPECT_EQ(spriteOf("biryani"), c.dish) << c.pato.value_or("(unset)");
    EXPECT_TRUE(events("warning").empty()) << c.pato.value_or("(unset)");
  }
}

TEST_F(Serving, APlateChoiceChangesThePlateInTheNextFrame) {
  open("Toping_br");
  // The run past starts about 0.5 s into the scene and lasts 2 s, so it is over at 2.5 s. Tapping
  // earlier would aim at cards that are still moving.
  run(2.6);  // the list has run past and rests at its start
  // Press and release are sent apart, with a frame between them, to show that the press alone
  // leaves the first plate in place and the release makes the choice.
  send({{"cmd", "pointer"},
        {"action", "down"},
        {"x", screenOf("plate_3").x},
        {"y", screenOf("plate_3").y},
        {"space", "screen"}});
  step();
  EXPECT_EQ(spriteOf("plate"), "art/plate_1.svg");
  send({{"cmd", "pointer"},
        {"action", "up"},
        {"x", screenOf("plate_3").x},
        {"y", screenOf("plate_3").y},
        {"space", "screen"}});
  step();
  EXPECT_EQ(spriteOf("plate"), "art/plate_3.svg");
  // One tap gives one sound: the press and the release do not each play it.
  EXPECT_EQ(count("sound", "clip", "sounds/choice_tap.wav"), 1);
}

TEST_F(Serving, RefillsSendTheVesselAwayAndSlideItBackWithABurst) {
  struct Case {
    const char* op;
    const char* vessel;
    const char* content;
    const char* picture;
    const char* burst;
    // Where the vessel jumps when the refill is asked for, and where it comes to rest. The glass
    // moves only in y and the bowl only in x.
    engine::Vec3 away, rest;
    // Seconds from the call to the particle burst. In both rows this falls before the slide ends
    // at 1.0 s.
    double burstAt;
  };
  for (const Case& c : {Case{"juice_change",
                             "glass",
                             "juice",
                             "art/juice_3.svg",
                             "p_final_1",
                             {1.53f, -5.12f, 0},
                             {1.53f, -1.25f, 0},
                             0.9},
                        Case{"sauce_change",
                             "bowl",
                             "sauce",
                             "art/sauce_3.svg",
                             "p_final_1 (1)",
                             {-10, -1.59f, 0},
                             {-3.45f, -1.59f, 0},
                             0.8}}) {
    open("Toping_br");
    run(0.5);
    const double t0 = now();
    // The argument counts from zero, so 2 picks the third picture, juice_3 or sauce_3. No frame
    // runs before the two checks below, so the call itself must move the vessel.
    invoke("Serving", c.op, 2);
    EXPECT_NEAR(local(c.vessel).x, c.away.x, 1e-4) << c.op << ": away at once";
    EXPECT_NEAR(local(c.vessel).y, c.away.y, 1e-4) << c.op;
    // -1 means not seen yet. Each time is taken once, at the first frame that shows the change,
    // and an event that never happens leaves -1, which fails the checks after the loop.
    double changedAt = -1, leftAt = -1, arrivedAt = -1;
    // The slide should end at 1.0 s; the extra 0.3 s lets a late arrival be measured and reported
    // instead of being missed.
    while (now() < t0 + 1.3) {
      step();
      if (changedAt < 0 && spriteOf(c.content) == c.picture) changedAt = now() - t0;
      engine::Vec3 p = local(c.vessel);
      // Leaving is a change on either axis, since each vessel travels along one only. Arriving,
      // below, needs both axes to match the resting place.
      if (leftAt < 0 && (std::fabs(p.x - c.away.x) > 1e-4 || std::fabs(p.y - c.away.y) > 1e-4))
        leftAt = now() - t0;
      if (arrivedAt < 0 && std::fabs(p.x - c.rest.x) < 1e-4 && std::fabs(p.y - c.rest.y) < 1e-4)
        arrivedAt = now() - t0;
    }
    // The picture changes at 0.2 s and the slide back begins at 0.4 s, so the new content is in
    // place while the vessel is still away. Two frames of slack are about 0.033 s.
    EXPECT_NEAR(changedAt, 0.2, 2 * kFrame) << c.op;
    EXPECT_NEAR(leftAt, 0.4, 2 * kFrame) << c.op << ": the slide begins";
    EXPECT_NEAR(arrivedAt, 1.0, 2 * kFrame) << c.op << ": and ends";
    EXPECT_NEAR(timeOf("emitter", "object", c.burst) - t0, c.burstAt, 2 * kFrame) << c.op;
    EXPECT_EQ(count("emitter", "object", c.burst), 1) << c.op;
  }
}

TEST_F(Serving, GroupThirtyWaitsForAPlateASauceAndAJuice) {
  open("Toping_br");
  // Three choices but only two kinds: the second plate must not stand in for the missing sauce. A
  // plain count of calls would start the group here.
  invoke("Serving", "Plate_change", 1);
  invoke("Serving", "juice_change", 1);
  invoke("Serving", "Plate_change", 2);
  run(1.5);
  EXPECT_EQ(count("group", "id", "30"), 0);
  // The view ends at y = -5, so a point 0.6 above the button's centre is still under the bottom
  // edge.
  EXPECT_LT(object("next").position().y + 0.6f, -5.f) << "next waits below the screen";
  invoke("Serving", "sauce_change", 1);
  // Taken after the sauce call and before the step, so the check below demands the group in the
  // very next frame, not merely soon.
  const double t = now();
  step();
  EXPECT_NEAR(timeOf("group", "id", "30"), t + kFrame, 1e-6);
  run(2);
  // Two more seconds show that the group starts once and is not started again in every frame in
  // which all three choices stand.
  EXPECT_EQ(count("group", "id", "30"), 1);
  EXPECT_GT(object("next").position().y, -4.5f) << "next has come in";
}

TEST_F(Serving, TheListRunsPastOnceFromItsEndToItsStart) {
  open("Toping_br");
  auto* view = object("Panel").get<engine::ScrollView>();
  std::vector<std::pair<double, float>> samples;
  while (now() < 3) {
    step();
    // Each frame's time is kept with its scroll position, because the start of the run is known
    // only afterwards, from the trace.
    samples.emplace_back(engine_->clock().timeSinceSceneLoad(), view->verticalNormalizedPosition());
  }
  // The line "L" marks the start of the run. It must appear exactly once, since the expected
  // position of every later sample is worked out from its time.
  ASSERT_EQ(count("log", "text", "L"), 1);
  EXPECT_NEAR(timeOf("log", "text", "L"), 0.5, 1.5 * kFrame);
  double l = timeOf("log", "text", "L");
  for (auto [t, p] : samples) {
    if (t <= l) continue;
    // One second after the line, 1 - 1/2 gives 0.5; from two seconds on, max holds the value at 0.
    // The position changes by 1/120 a frame, so 0.02 allows a little over two frames.
    EXPECT_NEAR(p, std::max(0.0, 1 - (t - l) / 2), 0.02) << "at " << t;  // linear from 1 to 0 over 2 s
  }
  // The last sample is taken at about 3 s, after the run's end at 2.5 s, and must rest exactly at
  // 0, not just near it.
  EXPECT_FLOAT_EQ(samples.back().second, 0.f);
}

TEST_F(Serving, NextIsOutOfReachUntilServedThenGoesStraightToEatingWithTheServedDish) {
  open("Toping_br", "Karachi");
  // Set so that the check after the move can show that going to "Eating" leaves this field alone.
  GameManager1::Instance().Scene_name = "Toping_br";
  // Next waits below the screen: a press at the bottom edge reaches nothing.
  tap(object("next").position().x, -4.95f);
  // A request follows the release of next by about half a second, so a full second is enough for a
  // wrongly accepted press to show up.
  run(1);
  EXPECT_TRUE(events("scene-request").empty());

  // The arguments count from zero, so these give plate_3, sauce_2 and juice_4. Invoking goes past
  // the cards' buttons, which is why the fourth juice can be served without opening its lock.
  invoke("Serving", "Plate_change", 2);
  invoke("Serving", "sauce_change", 1);
  invoke("Serving", "juice_change", 3);
  // Lets the refills finish, 1.0 s after the call, and next come into view, so that the click
  // finds it on the screen.
  run(1.5);
  click("next");
  const double released = now();
  send({{"cmd", "until"}, {"scene", "Eating"}, {"timeout", 2}});
  auto requests = events("scene-request", "scene", "Eating");
  ASSERT_EQ(requests.size(), 1u);
  // SpriteButton completes after its pressed frame shows: allow for it.
  EXPECT_NEAR(requests[0].time - released, 0.5, 0.35);
  // The move is direct: the loading scene is never asked for on the way.
  EXPECT_TRUE(events("scene-request", "scene", "Loading_br").empty());
  EXPECT_EQ(GameManager1::Instance().Scene_name, "Toping_br");
  EXPECT_EQ(engine_->sceneName(), "Eating");
  // These objects now belong to the eating scene, so the chosen pictures and the variant's dish
  // must have been carried across the scene change.
  EXPECT_EQ(spriteOf("plate"), "art/plate_3.svg");
  EXPECT_EQ(spriteOf("sauce"), "art/sauce_2.svg");
  EXPECT_EQ(spriteOf("juice"), "art/juice_4.svg");
  EXPECT_EQ(spriteOf("biryani"), "art/serve_dish_karachi.svg");
}

TEST_F(Serving, ARewardedVideoOpensTheLockThatAskedAndOnlyThatOne) {
  struct Case {
    engine::RewardedOutcome outcome;
    bool opens;
  };
  for (const Case& c :
       {Case{engine::RewardedOutcome::Granted, true}, Case{engine::RewardedOutcome::Declined, false},
        Case{engine::RewardedOutcome::Unavailable, false}}) {
    open("Toping_br");
    // Must follow open, since each pass runs on a new engine with its own ad service.
    answerRewardedWith(c.outcome);
    run(2.6);
    ASSERT_FALSE(buttonOn("plate_4"));
    click("plate_lock");
    const double asked = now();
    // This tap moves on from the lock while its request is pending. The answer must still reach
    // the lock that asked, not whatever was touched last.
    click("plate_2");  // another choice, before the answer comes
    // The click above has already used some frames; taking them off lands exactly one second after
    // the request. With two frames used, this runs 1 - 2/60, about 0.967 s.
    run(asked + 1 - now());
    const char* outcome = engine::nameOf(c.outcome);
    ASSERT_EQ(count("ad-result", "outcome", outcome), 1) << outcome;
    // Granted, the house video counts down over the station; the choice opens as it ends.
    for (const char* left : {"3", "2", "1"}) {
      EXPECT_EQ(object("HouseVideo").activeInHierarchy(), c.opens) << outcome << " " << left;
      if (c.opens) {
        EXPECT_EQ(object("VideoCountdown").get<engine::Text>()->text, left) << outcome;
      }
      EXPECT_FALSE(buttonOn("plate_4")) << outcome << ": not before the video has ended";
      run(1);
    }
    EXPECT_FALSE(object("HouseVideo").activeInHierarchy()) << outcome;
    EXPECT_EQ(buttonOn("plate_4"), c.opens) << outcome;
    // A granted unlock switches off both the lock's button and its picture; with any other outcome
    // both stay, so the player can ask again.
    EXPECT_EQ(buttonOn("plate_lock"), !c.opens) << outcome;
    EXPECT_EQ(imageOn("plate_lock"), !c.opens) << outcome;
    // The choice tapped meanwhile is untouched.
    EXPECT_TRUE(buttonOn("plate_2")) << outcome;
    EXPECT_TRUE(imageOn("plate_2")) << outcome;
    EXPECT_EQ(spriteOf("plate"), "art/plate_2.svg") << outcome;
    if (c.opens) {
      // A real click, so it also shows that the lock no longer covers the card or takes its
      // presses.
      click("plate_4");
      step();
      EXPECT_EQ(spriteOf("plate"), "art/plate_4.svg");
    }
    // The unlock is not stored; only that the choice's first-time hand is done.
    EXPECT_EQ(engine_->prefs().values().size(), 1u) << outcome;
    EXPECT_EQ(engine_->prefs().get("Tutorial_Choice"), 1) << outcome;
    EXPECT_TRUE(events("warning").empty()) << outcome;
  }
}

TEST_F(Serving, TwoLocksAskedInTurnOpenInTurnAndANewVisitStartsLocked) {
  open("Toping_br");
  run(2.6);
  scrollUp(300);  // both locks in view
  click("plate_lock");
  click("sauce_lock");
  // The second request is accepted while the first is still unanswered.
  ASSERT_EQ(count("ad", "kind", "rewarded"), 2);
  for (const char* lock : {"plate_lock", "sauce_lock"}) {
    auto heard = events("sound", "object", lock);
    ASSERT_EQ(heard.size(), 1u) << lock << " is heard when it is tapped";
    EXPECT_EQ(heard[0].fields["clip"], "sounds/choice_tap.wav") << lock;
  }
  // Two videos granted together play one after the other.
  run(0.2);
  EXPECT_FALSE(buttonOn("plate_4"));
  // About 3.6 s after the taps the first 3 s video has ended and the second is running, so only
  // the first lock may be open. Another 3 s ends the second.
  run(3.4);
  EXPECT_TRUE(buttonOn("plate_4"));
  EXPECT_FALSE(buttonOn("sauce_4"));
  EXPECT_TRUE(object("HouseVideo").activeInHierarchy()) << "the second video";
  run(3);
  EXPECT_TRUE(buttonOn("sauce_4"));
  // The third lock was never tapped, so two granted videos must not open it.
  EXPECT_FALSE(buttonOn("juice_4"));
  EXPECT_FALSE(object("HouseVideo").activeInHierarchy());

  // The same engine loads the scene again, so an unlock kept anywhere outside the scene's own
  // objects would show up here.
  engine_->loadScene("Toping_br");
  step(2);
  EXPECT_FALSE(buttonOn("plate_4"));
  EXPECT_TRUE(buttonOn("plate_lock"));
}

TEST_F(Serving, AnAnswerForALockThatWentAwayWarnsAndAnAnswerAfterTheSceneIsDropped) {
  open("Toping_br");
  run(2.6);
  click("plate_lock");
  // The lock is removed between the request and its answer, so the answer comes back to an object
  // that no longer exists.
  engine_->destroy(object("plate_lock"));
  run(1);
  EXPECT_EQ(events("warning").size(), 1u);
  EXPECT_FALSE(buttonOn("plate_4"));

  scrollUp(300);
  click("sauce_lock");
  // The count covers the whole test: one request from each lock.
  ASSERT_EQ(count("ad", "kind", "rewarded"), 2);
  engine_->loadScene("Boiling");
  run(1);
  EXPECT_EQ(engine_->sceneName(), "Boiling");
  // Still the one warning from the destroyed lock. Leaving the scene is an ordinary thing to do,
  // so an answer that comes after it must stay quiet.
  EXPECT_EQ(events("warning").size(), 1u) << "the late answer is dropped";
}

TEST_F(Serving, EveryChoiceIsReachableByDraggingTheListAndTapping) {
  open("Toping_br");
  run(2.6);
  engine::Vec2 top = screenOf("Panel");
  // Drag the list up until the juices show, then tap each of them.
  send({{"cmd", "drag"},
        {"from", {top.x, top.y + 300}},
        {"to", {top.x, top.y - 300}},
        {"frames", 20},
        {"space", "screen"}});
  // Only the first three, because the fourth juice starts locked.
  for (int i = 1; i <= 3; ++i) {
    engine::Vec2 p = screenOf("juice_" + std::to_string(i));
    // 240 and 1040 bound the panel in screen pixels. A card outside them would not take the tap,
    // and the picture check would then fail for the wrong reason.
    ASSERT_GT(p.y, 240) << "inside the panel";
    ASSERT_LT(p.y, 1040) << "inside the panel";
    send({{"cmd", "tap"}, {"x", p.x}, {"y", p.y}, {"space", "screen"}});
    // A refill changes its picture 0.2 s after the call, so 0.3 s is enough to see it.
    run(0.3);
    EXPECT_EQ(spriteOf("juice"), "art/juice_" + std::to_string(i) + ".svg");
  }
}

TEST_F(Serving, AnAnswerForALockWithNoChoiceButtonAboveItWarnsAndChangesNothing) {
  for (engine::RewardedOutcome outcome : {engine::RewardedOutcome::Granted, engine::RewardedOutcome::Declined,
                                          engine::RewardedOutcome::Unavailable}) {
    const char* name = engine::nameOf(outcome);
    open("Toping_br");
    answerRewardedWith(outcome);
    run(2.6);
    // A scene whose locked plate lost its button: the lock sits over nothing it could open.
    engine_->destroy(*object("plate_4").get<engine::Button>());
    // Gives the destroy a frame to take effect; the assertion below confirms that the button is
    // gone before the lock is tapped.
    step();
    ASSERT_EQ(object("plate_4").get<engine::Button>(), nullptr);
    click("plate_lock");
    run(1);
    ASSERT_EQ(count("ad-result", "outcome", name), 1) << name;
    auto warned = events("warning");
    // The warning is due for all three outcomes, declined and unavailable included, since the lock
    // has nothing to open whatever the answer is.
    ASSERT_EQ(warned.size(), 1u) << name;
    std::string text = warned[0].fields["text"];
    EXPECT_NE(text.find("\"plate_lock\""), std::string::npos) << text;
    EXPECT_NE(text.find("no choice button above it"), std::string::npos) << text;
    // The lock is left as it was: still there to be asked again.
    EXPECT_TRUE(buttonOn("plate_lock")) << name;
    EXPECT_TRUE(imageOn("plate_lock")) << name;
    EXPECT_EQ(spriteOf("plate"), "art/plate_1.svg") << name;
  }
}

TEST_F(Serving, AVideoAskedForWithNoLockSelectedSaysSoAndUnlocksNothing) {
  open("Toping_br");
  answerRewardedWith(engine::RewardedOutcome::Granted);
  run(2.6);
  // The asking lock is known by the current selection, so the case is only real if nothing is
  // selected. A click on the lock would select it, hence the direct invoke below.
  ASSERT_EQ(engine_->system<engine::EventSystem>()->selected(), nullptr);
  invoke("Serving", "videoad");  // as a control that does not select would
  run(1);
  ASSERT_EQ(count("ad-result", "outcome", "granted"), 1);
  auto warned = events("warning");
  ASSERT_EQ(warned.size(), 1u);
  std::string text = warned[0].fields["text"];
  EXPECT_NE(text.find("no lock was selected"), std::string::npos) << text;
  for (const char* lock : {"plate_lock", "sauce_lock", "juice_lock"}) EXPECT_TRUE(buttonOn(lock)) << lock;
  EXPECT_FALSE(buttonOn("plate_4"));
}

TEST_F(Serving, TheChosenCardOfEachKindIsHighlighted) {
  open("Toping_br");
  run(2.6);
  for (const char* pick : {"plate_pick", "sauce_pick", "juice_pick"})
    EXPECT_FALSE(object(pick).activeInHierarchy()) << pick << ": nothing is chosen yet";
  struct Case {
    const char* card;
    const char* pick;
  };
  // The order matters: plates are chosen before and after the sauce and the juice, so the last row
  // moves the plate highlight while the other two must stay where they are.
  for (const Case& c :
       {Case{"plate_2", "plate_pick"}, Case{"plate_3", "plate_pick"}, Case{"sauce_1", "sauce_pick"},
        Case{"juice_3", "juice_pick"}, Case{"plate_1", "plate_pick"}}) {
    // Uses the operation and argument bound to the card itself, which checks the scene's bindings
    // without having to scroll each card into view.
    invoke("Serving", object(c.card).get<engine::Button>()->operation,
           object(c.card).get<engine::Button>()->argument);
    step();
    EXPECT_TRUE(object(c.pick).activeInHierarchy()) << c.card;
    EXPECT_EQ(local(c.pick), local(c.card)) << c.card << " carries the highlight";
  }
  EXPECT_EQ(local("sauce_pick"), local("sauce_1")) << "each kind keeps its own";
  EXPECT_EQ(local("juice_pick"), local("juice_3"));
}

TEST_F(Serving, TheHouseVideoMovesWhileItCountsDown) {
  open("Toping_br");
  run(2.6);
  click("plate_lock");
  run(1);
  ASSERT_TRUE(object("HouseVideo").activeInHierarchy());
  engine::Vec3 a = object("VideoDish").localPosition();
  run(0.3);
  engine::Vec3 b = object("VideoDish").localPosition();
  EXPECT_GT(std::abs(b.x - a.x), 10) << "its picture moves";
  // Presses on the station behind it reach nothing.
  click("plate_2");
  // Still the starting plate: the video lies over the station and takes the press.
  EXPECT_EQ(spriteOf("plate"), "art/plate_1.svg");
}

// The garnish drawn on a variant's card in the selection screen is on the
// dish served: the same pieces, laid on the larger dome.
TEST_F(Serving, EachVariantsDishCarriesTheGarnishOfItsCard) {
  // A file that cannot be opened reads as an empty string. An empty card stops the test below, and
  // an empty served dish fails every search for a piece.
  auto read = [](const std::string& path) {
    std::ifstream in(std::string(BIRYANI_SOURCE_DIR) + "/scenes/" + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  for (const char* variant : {"Mumbai", "Hyderabad", "Lucknow", "Lahore", "Karachi", "Aloo"}) {
    open("Toping_br", variant);
    const std::string served = read(spriteOf("biryani"));
    std::string name = variant;
    // File names are in lower case, so "Mumbai" gives art/dish_mumbai.svg. The cast is needed
    // because tolower is undefined for negative char values.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string card = read("art/dish_" + name + ".svg");
    ASSERT_FALSE(card.empty()) << variant;
    // The card's pieces follow its rice grains (the one group of the file).
    std::istringstream garnish(card.substr(card.find("</g>") + 4));
    int pieces = 0;
    for (std::string line; std::getline(garnish, line);) {
      // Indentation is dropped so that it cannot affect the match. On a line of spaces nothing is
      // found, npos erases the whole line, and the next check skips it.
      line.erase(0, line.find_first_not_of(' '));
      if (line.empty() || line.rfind("</svg>", 0) == 0) continue;
      ++pieces;
      EXPECT_NE(served.find(line), std::string::npos) << variant << " lacks " << line;
    }
    // Guards against a pass with nothing compared: if no garnish lines were found, the loop would
    // check nothing.
    EXPECT_GE(pieces, 3) << variant;
  }
}
