/*
 * Checks the advert service by what it leaves behind: the handler it calls, the events it traces
 * and the driver's reply to "ads". Requests go in through ads(), while localAds() shows the state
 * of the house adverts they lead to. A test moves time itself by stepping the engine, so a delay
 * can be checked to the frame, and real time can run while game time stands still. Tests that need
 * advert settings write settings.json before they start the engine.
 */
#include <gtest/gtest.h>

#include "platform/driver/driver.h"
#include "platform/platform.h"
#include "platform/services/services.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;
using testing_support::eventsOf;
using testing_support::makeEngine;
using testing_support::runFor;
using testing_support::SceneFolder;

namespace {

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.addScene("Level", json::object());
    folder.addScene("Other", json::object());
  }
  // Opens "Level" and plays its first frame, so a test begins with the scene already running. The
  // options go straight to makeEngine, which is how a test picks the rewarded outcome.
  std::unique_ptr<engine::Engine> start(testing_support::EngineOptions options = {}) {
    auto e = makeEngine(folder, options);
    EXPECT_EQ(e->openScene("Level"), "");
    e->step();
    return e;
  }
  SceneFolder folder;
};

// Which handler ran, and when.
struct Answers {
  std::vector<std::string> got;
  std::vector<double> at;
  // All three handlers are given, so a wrong outcome shows up as the wrong text instead of as
  // silence. They keep this object and the engine by reference, and both must still exist when the
  // answer comes.
  void ask(engine::Engine& e) {
    e.system<engine::Services>()->ads().showRewarded(
        [this, &e](const std::string& kind, int value) {
          note(e, "granted " + kind + " " + std::to_string(value));
        },
        [this, &e] { note(e, "declined"); }, [this, &e] { note(e, "unavailable"); });
  }
  void note(engine::Engine& e, std::string what) {
    got.push_back(std::move(what));
    // Game time, taken in the same call as the text, so at[i] belongs to got[i].
    at.push_back(e.clock().time());
  }
};

}  // namespace

TEST_F(AdsTest, ARewardedVideoAnswersThroughTheOutcomesHandlerAfterHalfASecond) {
  struct Case {
    const char* outcome;
    const char* handler;
  };
  for (Case c : {Case{"granted", "granted reward 1"}, Case{"declined", "declined"},
                 Case{"unavailable", "unavailable"}}) {
    auto e = start({.rewarded = c.outcome});
    Answers answers;
    double asked = e->clock().time();
    answers.ask(*e);
    // One frame short of the half second: 29 frames at 60 a second. The single step after the
    // check is the 30th, and the answer must come in exactly that one.
    runFor(*e, 0.5 - 1.0 / 60);
    EXPECT_TRUE(answers.got.empty()) << c.outcome;
    e->step();
    ASSERT_EQ(answers.got, std::vector<std::string>{c.handler}) << c.outcome;
    EXPECT_NEAR(answers.at[0] - asked, 0.5, 1e-9);
    // Runs well past the answer, so that a second one would be counted.
    runFor(*e, 2);
    EXPECT_EQ(answers.got.size(), 1u) << "exactly one answer for " << c.outcome;

    // The request and its outcome are separate events. The request names the placement "default"
    // although ask() passes none.
    auto requests = eventsOf(*e, "ad");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields, json({{"kind", "rewarded"}, {"placement", "default"}}));
    auto results = eventsOf(*e, "ad-result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].fields["outcome"], c.outcome);
  }
}

TEST_F(AdsTest, AHandlerMayAskAgainAndASceneChangeDropsWhatIsOwed) {
  auto e = start();
  auto& ads = e->system<engine::Services>()->ads();
  int granted = 0;
  // A std::function held by name, because the grant handler has to call it again from inside
  // itself. The empty handlers stand for declined and unavailable, which the default outcome does
  // not reach.
  std::function<void()> ask = [&] {
    ads.showRewarded(
        [&](const std::string&, int) {
          // Only the first grant asks again. The answers fall due at about 0.5 and 1.0 seconds, so
          // the 1.5 seconds below cover both and leave time for a third to show itself.
          if (++granted == 1) ask();
        },
        {}, {});
  };
  ask();
  runFor(*e, 1.5);
  EXPECT_EQ(granted, 2);

  ask();
  // Half of the wait. The scene changes while the answer is still owed, and the second that
  // follows runs past the moment it was due.
  runFor(*e, 0.25);
  e->loadScene("Other");
  runFor(*e, 1);
  EXPECT_EQ(granted, 2);  // the asking scene is gone, and so is its answer
  EXPECT_EQ(e->sceneName(), "Other");
}

TEST_F(AdsTest, BannerAndInterstitialRequestsAreTracedWithKindAndPlacement) {
  auto e = start();
  auto* services = e->system<engine::Services>();
  auto& ads = services->ads();
  const engine::LocalAds& local = *services->localAds();
  ads.showBanner(true);
  ads.showInterstitial("default");
  EXPECT_TRUE(local.bannerShown());
  EXPECT_TRUE(local.bannerAtTop());
  EXPECT_TRUE(local.interstitialShowing());
  EXPECT_EQ(local.interstitialPlacement(), "default");

  // The banner's flag comes out as its placement: true is traced as "top".
  auto requests = eventsOf(*e, "ad");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].fields, json({{"kind", "banner"}, {"placement", "top"}}));
  EXPECT_EQ(requests[1].fields, json({{"kind", "interstitial"}, {"placement", "default"}}));

  // The interstitial closes by itself; the banner stays until hidden.
  runFor(*e, engine::LocalAds::kInterstitialSeconds - 1.0 / 60);
  // Still up one frame before its time is over; the next step closes it.
  EXPECT_TRUE(local.interstitialShowing());
  e->step();
  EXPECT_FALSE(local.interstitialShowing());
  EXPECT_TRUE(local.bannerShown());
  ads.hideBanner();
  EXPECT_FALSE(local.bannerShown());
  // Hiding is traced under its own name, so the count of "ad" requests stays at two.
  EXPECT_EQ(eventsOf(*e, "ad-hide").size(), 1u);
  EXPECT_EQ(eventsOf(*e, "ad").size(), 2u);
}

TEST_F(AdsTest, InterstitialsArePacedOnRealTimeAndACappedOneDoesNotShow) {
  folder.writeFile("settings.json",
                   R"({"adverts": {"firstInterstitialAfter": 60, "interstitialEvery": 120}})");
  auto e = start();
  engine::Driver driver(*e);
  engine::installPlatformCommands(driver);
  auto& ads = e->system<engine::Services>()->ads();
  // Real seconds since the start of the run at each request, and whether it shows.
  struct Case {
    double at;
    bool shown;
  };
  // The first may show from 60 seconds on, and each later one 120 seconds after the last that
  // showed: 60, 180, 300, 420. Refused requests do not push the next one back: the one at 179.9 is
  // refused, yet 180 still shows.
  const Case cases[] = {{1, false},  {59.9, false}, {60, true},  {61, false},  {179.9, false},
                        {180, true}, {200, false},  {300, true}, {419, false}, {420, true}};
  for (const Case& c : cases) {
    // Game time stands still (a paused game): the pace follows real time all the same.
    e->step(0, c.at - e->clock().realTime());
    ads.showInterstitial("default");
    auto requests = eventsOf(*e, "ad");
    ASSERT_FALSE(requests.empty());
    json traced = {{"kind", "interstitial"}, {"placement", "default"}};
    // A refused request is traced as well, with "shown" set to false. One that shows has no such
    // field, so the whole object is compared.
    if (!c.shown) traced["shown"] = false;
    EXPECT_EQ(requests.back().fields, traced) << c.at;
    json reply = driver.handle(R"({"cmd":"ads"})");
    EXPECT_EQ(reply["interstitial"]["showing"], c.shown) << c.at;
    if (c.shown) {
      // Its own three seconds are real ones too.
      e->step(0, engine::LocalAds::kInterstitialSeconds - 0.1);
      EXPECT_TRUE(e->system<engine::Services>()->localAds()->interstitialShowing()) << c.at;
      e->step(0, 0.2);
      EXPECT_FALSE(e->system<engine::Services>()->localAds()->interstitialShowing()) << c.at;
    }
  }
  // Being held back by the pace is normal play and gives no warning.
  EXPECT_TRUE(eventsOf(*e, "warning").empty());
}

TEST_F(AdsTest, BadAdvertSettingsWarnAndLeaveThatCapOff) {
  folder.writeFile(
      "settings.json",
      R"({"adverts": {"firstInterstitialAfter": "soon", "interstitialEvery": 120, "often": 3}})");
  auto e = start();
  std::vector<std::string> warnings;
  for (auto& w : eventsOf(*e, "warning")) warnings.push_back(w.fields["text"]);
  // One warning for the value of the wrong type and one for the unknown name. The valid
  // "interstitialEvery" beside them gives none and stays in force.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("\"firstInterstitialAfter\" must be a number"), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("unknown advert setting \"often\""), std::string::npos) << warnings[1];
  auto& ads = e->system<engine::Services>()->ads();
  ads.showInterstitial("default");  // no first-minute cap
  ads.showInterstitial("default");  // but the kept one
  // Both requests are made at the same moment, right after the start. The first shows because its
  // cap was dropped; the second is refused because 120 seconds have not passed since.
  auto requests = eventsOf(*e, "ad");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].fields.contains("shown"));
  EXPECT_EQ(requests[1].fields["shown"], false);
}

TEST_F(AdsTest, TheDriverReportsTheHouseAdvertsAndSetsTheOutcome) {
  auto e = start();
  engine::Driver driver(*e);
  engine::installPlatformCommands(driver);
  e->system<engine::Services>()->ads().showBanner(false);
  // The same command sets the outcome and reports the state, so this one reply already carries the
  // new outcome.
  json reply = driver.handle(R"({"cmd":"ads","rewarded":"unavailable"})");
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["banner"], json({{"shown", true}, {"top", false}}));
  EXPECT_EQ(reply["interstitial"]["showing"], false);
  EXPECT_EQ(reply["rewarded"]["outcome"], "unavailable");

  Answers answers;
  answers.ask(*e);
  reply = driver.handle(R"({"cmd":"ads"})");
  // The request is waiting, and "answersAt" is a point in game time, not a time left: now plus
  // half a second.
  EXPECT_EQ(reply["rewarded"]["pending"], 1);
  EXPECT_NEAR(reply["rewarded"]["answersAt"].get<double>(), e->clock().time() + 0.5, 1e-9);
  runFor(*e, 0.5);
  EXPECT_EQ(answers.got, std::vector<std::string>{"unavailable"});

  // A value that is no outcome fails the command, and the error names "granted" among its text.
  reply = driver.handle(R"({"cmd":"ads","rewarded":"maybe"})");
  EXPECT_EQ(reply["ok"], false);
  EXPECT_NE(reply["error"].get<std::string>().find("granted"), std::string::npos);
}

TEST_F(AdsTest, AnUnknownOutcomeFallsBackToGrantedWithAWarning) {
  // The bad outcome is reported while the engine starts, before any video is asked for.
  auto e = start({.rewarded = "sometimes"});
  auto warnings = eventsOf(*e, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].fields["text"].get<std::string>().find("unknown rewarded outcome \"sometimes\""),
            std::string::npos);
  EXPECT_EQ(e->system<engine::Services>()->localAds()->rewardedOutcome(), engine::RewardedOutcome::Granted);
}

TEST_F(AdsTest, QuittingGoesThroughTheEngineOnce) {
  auto e = start();
  e->system<engine::Services>()->quitGame();
  // Both the request to quit and its trace event are there at once, with no step in between.
  EXPECT_TRUE(e->quitRequested());
  EXPECT_EQ(eventsOf(*e, "quit").size(), 1u);
}
