// The start-up screen, the loading scene's routing table, the back-key
// rule and the music object, walked through the game's own scenes.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "navigation/game_manager1.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/driver/driver.h"
#include "tests/navigation/nav_support.h"

using game::GameManager1;
using nav_test::eventsWith;
using nav_test::openGame;
using testing_support::eventsOf;
using testing_support::runFor;

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr double kHalfFrame = kDt / 2;

// Behaviours start in the first frame after their scene was loaded.
double firstFrameOf(const engine::Engine& e) { return nav_test::sceneStartTime(e) + kDt; }

std::vector<engine::TraceEvent> adsOf(const engine::Engine& e, const std::string& kind) {
  return eventsWith(e, "ad", "kind", kind);
}

}  // namespace

TEST(StartupScreen, FreshProcessReachesMainMenuWhenTheBarHasFilled) {
  auto e = openGame("Startup");
  double started = firstFrameOf(*e);
  engine::Object* bar = e->find("l");
  ASSERT_NE(bar, nullptr);
  float designed = bar->localScale().x;
  runFor(*e, 1.7);  // half way: the bar is part full
  EXPECT_GT(bar->localScale().x, designed);
  EXPECT_LT(bar->localScale().x, 1);

  ASSERT_TRUE(nav_test::runUntilScene(*e, "MainMenu", 5));
  auto requests = eventsWith(*e, "scene-request", "scene", "MainMenu");
  ASSERT_EQ(requests.size(), 1u);  // unset, then the "MainMenu" test fails
  EXPECT_NEAR(requests[0].time - started, 3.2, kHalfFrame);
  EXPECT_TRUE(adsOf(*e, "banner").empty());  // the start-up screen shows no advert
  EXPECT_FALSE(GameManager1::Instance().Scene_name.has_value());
}

TEST(StartupScreen, StoredMainMenuAlsoLoadsIt_OtherValuesStay) {
  struct Case {
    std::optional<std::string> value;
    bool loads;
  };
  for (const Case& c : {Case{"MainMenu", true}, Case{"Selection_br", false}, Case{"", false}}) {
    auto e = openGame("Startup");
    GameManager1::Instance().Scene_name = c.value;
    runFor(*e, 4);
    EXPECT_EQ(e->sceneName(), c.loads ? "MainMenu" : "Startup") << *c.value;
    EXPECT_EQ(eventsOf(*e, "scene-request").size(), c.loads ? 1u : 0u) << *c.value;
  }
}

TEST(LoadingScene, EveryRoutingRowAsTheTableGives) {
  struct Row {
    std::optional<std::string> sceneName;
    const char* loaded;   // null: stays in the loading scene
    double requestAfter;  // from the scene's first frame
    bool interstitial;
  };
  const Row rows[] = {
      {std::nullopt, "MainMenu", 3.3, false},
      {"MainMenu", "MainMenu", 3.6, false},
      {"Selection_br", "Selection_br", 3.8, false},
      {"Home", "Selection_br", 3.8, true},
      {"cutting_br", "cutting_br", 3.8, true},
      {"Mixing", "Mixing", 3.8, true},
      {"Boiling", "Boiling", 3.8, true},
      {"Toping_br", "Toping_br", 3.8, true},
      {"", nullptr, 0, false},
      {"Eating", nullptr, 0, false},
      {"LevelMenu", nullptr, 0, false},
      {"mixing", nullptr, 0, false},
  };
  for (const Row& row : rows) {
    std::string label = row.sceneName ? "\"" + *row.sceneName + "\"" : "unset";
    auto e = openGame("Loading_br");
    GameManager1::Instance().Scene_name = row.sceneName;
    double started = firstFrameOf(*e);
    runFor(*e, 6);

    // A banner at the top as the scene starts, whatever the row.
    auto banners = adsOf(*e, "banner");
    ASSERT_EQ(banners.size(), 1u) << label;
    EXPECT_NEAR(banners[0].time, started, 1e-9) << label;
    EXPECT_EQ(banners[0].fields["placement"], "top") << label;

    auto interstitials = adsOf(*e, "interstitial");
    auto requests = eventsOf(*e, "scene-request");
    if (!row.loaded) {
      EXPECT_TRUE(requests.empty()) << label;
      EXPECT_TRUE(interstitials.empty()) << label;
      EXPECT_EQ(e->sceneName(), "Loading_br") << label;
      EXPECT_FLOAT_EQ(e->find("l")->localScale().x, 1) << label << ": the bar stays full";
    } else {
      ASSERT_EQ(requests.size(), 1u) << label;
      EXPECT_EQ(requests[0].fields["scene"], row.loaded) << label;
      EXPECT_NEAR(requests[0].time - started, row.requestAfter, kHalfFrame) << label;
      EXPECT_EQ(e->sceneName(), row.loaded) << label;
      ASSERT_EQ(interstitials.size(), row.interstitial ? 1u : 0u) << label;
      if (row.interstitial) {
        EXPECT_EQ(interstitials[0].fields["placement"], "default") << label;
        // Asked for before the wait, when the bar has filled.
        EXPECT_NEAR(interstitials[0].time - started, 3.3, kHalfFrame) << label;
      }
    }
    EXPECT_EQ(GameManager1::Instance().Scene_name, row.sceneName) << label << ": routing never changes it";
  }
}

TEST(LoadingScene, MainMenuPlayReachesSelectionWithoutInterstitial) {
  auto e = openGame("MainMenu");
  runFor(*e, 0.5);
  double pressed = e->clock().time();
  e->dispatch([&] { e->find("MainMenu")->invoke("Play"); });
  EXPECT_EQ(GameManager1::Instance().Scene_name, "Selection_br");  // stored before the wait

  ASSERT_TRUE(nav_test::runUntilScene(*e, "Selection_br", 6));
  double toLoading = nav_test::timeOf(*e, "scene-request", "scene", "Loading_br");
  double toSelection = nav_test::timeOf(*e, "scene-request", "scene", "Selection_br");
  EXPECT_NEAR(toLoading - pressed, 0.8, kHalfFrame);
  // The loading scene's behaviours start one frame after the load.
  EXPECT_NEAR(toSelection - toLoading, 3.8 + kDt, kHalfFrame);
  EXPECT_TRUE(adsOf(*e, "interstitial").empty());
  EXPECT_EQ(adsOf(*e, "banner").size(), 1u);
}

namespace {

// Stores the target only after asking for the loading scene, in the same
// step, as the stations' next and home operations do.
class LateStore : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<LateStore>& t) { t.op("go", &LateStore::go); }
  void go() {
    loadScene("Loading_br");
    GameManager1::Instance().Scene_name = "Mixing";
  }
};

}  // namespace

TEST(LoadingScene, TargetStoredJustAfterTheRequestRoutesCorrectly) {
  auto e = openGame("cutting_br");
  e->registry().add<LateStore>("LateStore");
  engine::Object& probe = e->create("probe");
  probe.add<LateStore>();
  e->step();
  e->dispatch([&] { probe.invoke("go"); });
  e->step();
  EXPECT_EQ(e->sceneName(), "Loading_br");
  ASSERT_TRUE(nav_test::runUntilScene(*e, "Mixing", 5));
  EXPECT_EQ(adsOf(*e, "interstitial").size(), 1u);
}

namespace {

// Holds the back key down for the seconds through the driver, then lets go.
void pressBack(engine::Driver& d, double seconds) {
  for (const nlohmann::json& c :
       {nlohmann::json{{"cmd", "key"}, {"key", "back"}, {"action", "down"}},
        nlohmann::json{{"cmd", "run"}, {"seconds", seconds}},
        nlohmann::json{{"cmd", "key"}, {"key", "back"}, {"action", "up"}}, nlohmann::json{{"cmd", "step"}}}) {
    nlohmann::json reply = d.handle(c.dump());
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
  }
}

}  // namespace

TEST(BackKey, ATwoSecondPressInEachStationMovesExactlyOneSceneBack) {
  struct Case {
    const char* scene;
    const char* previous;
  };
  for (Case c :
       {Case{"Selection_br", "MainMenu"}, Case{"cutting_br", "Selection_br"}, Case{"Mixing", "cutting_br"},
        Case{"Boiling", "Mixing"}, Case{"Toping_br", "Boiling"}, Case{"Eating", "Toping_br"}}) {
    auto e = openGame(c.scene);
    engine::Driver d(*e);
    runFor(*e, 0.5);
    int index = e->sceneIndex();
    pressBack(d, 2);
    auto requests = eventsOf(*e, "scene-request");
    ASSERT_EQ(requests.size(), 1u) << c.scene;
    EXPECT_EQ(requests[0].fields["index"], index - 1) << c.scene;
    EXPECT_EQ(e->sceneName(), c.previous) << c.scene;
    // A second press is a second step.
    if (std::string(c.previous) != "MainMenu") {
      pressBack(d, 0.1);
      EXPECT_EQ(eventsOf(*e, "scene-request").size(), 2u) << c.scene;
      EXPECT_EQ(e->sceneIndex(), index - 2) << c.scene;
    }
  }
}

TEST(BackKey, TheLoadingScreensIgnoreItWhileTheyLoad) {
  struct Case {
    const char* scene;
    std::optional<std::string> target;
    const char* reached;
  };
  for (Case c :
       {Case{"Startup", std::nullopt, "MainMenu"}, Case{"Loading_br", "Mixing", "Mixing"},
        Case{"Loading_br", "Selection_br", "Selection_br"}, Case{"Loading_br", std::nullopt, "MainMenu"}}) {
    GameManager1::Instance().Scene_name = c.target;
    auto e = openGame(c.scene);
    GameManager1::Instance().Scene_name = c.target;
    engine::Driver d(*e);
    // Pressed at the start, held while the bar fills, and pressed again as it routes.
    pressBack(d, 2);
    runFor(*e, 1.2);
    pressBack(d, 0.3);
    ASSERT_TRUE(nav_test::runUntilScene(*e, c.reached, 3)) << c.scene;
    auto requests = eventsOf(*e, "scene-request");
    ASSERT_EQ(requests.size(), 1u) << c.scene << " to " << c.reached;
    EXPECT_EQ(requests[0].fields["scene"], c.reached);
    EXPECT_TRUE(eventsOf(*e, "warning").empty()) << c.scene;
  }
}

TEST(BackKey, ANameNoRouteKnowsLeavesBackAsTheWayOut) {
  auto e = openGame("Loading_br");
  GameManager1::Instance().Scene_name = "Eating";
  engine::Driver d(*e);
  runFor(*e, 4);
  EXPECT_EQ(e->sceneName(), "Loading_br");
  EXPECT_TRUE(eventsOf(*e, "scene-request").empty());
  pressBack(d, 1);
  ASSERT_EQ(eventsOf(*e, "scene-request").size(), 1u);
  EXPECT_EQ(e->sceneName(), "Eating");
}

TEST(BackKey, APressWhileASceneLoadIsOnItsWayChangesNothing) {
  auto e = openGame("Mixing");
  engine::Driver d(*e);
  runFor(*e, 0.5);
  // As on the web page, the next scene's files are still arriving for a while.
  int framesToWait = 30;
  e->setSceneReady([&](const std::string&) { return --framesToWait < 0; });
  e->dispatch([&] { e->loadScene("Boiling"); });
  pressBack(d, 0.2);
  EXPECT_EQ(e->sceneName(), "Mixing");
  ASSERT_TRUE(nav_test::runUntilScene(*e, "Boiling", 1));
  auto requests = eventsOf(*e, "scene-request");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fields["scene"], "Boiling");
}

TEST(BackKey, EachSceneRunsItsOwnCleanUp) {
  struct Case {
    const char* scene;
    const char* previous;
    std::vector<std::string> destroyed;
  };
  const std::vector<std::string> carried = {"bg", "plate", "bowl", "glass"};
  for (const Case& c : {Case{"Selection_br", "MainMenu", {"bg"}}, Case{"cutting_br", "Selection_br", {}},
                        Case{"Toping_br", "Boiling", {"plate", "bowl", "glass"}},
                        Case{"Eating", "Toping_br", {"plate", "bowl", "glass"}}}) {
    auto e = openGame(c.scene);
    // The very objects of this scene: the scene loaded next may hold its own of the same names.
    std::map<std::string, engine::Ref<engine::Object>> held;
    for (const std::string& name : carried) {
      engine::Object* o = e->find(name);
      if (!o) {
        o = &e->create(name);
        o->keepAcrossLoads();
      }
      held[name] = o;
    }
    e->step();
    e->input().setKey(engine::Key::Back, true);
    e->step();
    e->input().setKey(engine::Key::Back, false);
    EXPECT_EQ(e->sceneName(), c.previous) << c.scene;
    for (const std::string& name : carried) {
      bool gone = std::find(c.destroyed.begin(), c.destroyed.end(), name) != c.destroyed.end();
      EXPECT_EQ(!held[name], gone) << c.scene << ": " << name;
    }
  }
}

TEST(Music, TheMusicObjectSurvivesLoadsOnceAndStartsAfreshAfterHome) {
  auto e = openGame("Startup");
  ASSERT_TRUE(nav_test::runUntilScene(*e, "MainMenu", 5));
  EXPECT_EQ(e->findAll("bg").size(), 1u);
  auto musicStarts = [&] { return eventsWith(*e, "sound", "object", "bg").size(); };
  EXPECT_EQ(musicStarts(), 1u);

  // Through the loading scene, which holds the music too: still one, still playing on.
  e->dispatch([&] { e->find("MainMenu")->invoke("Play"); });
  ASSERT_TRUE(nav_test::runUntilScene(*e, "Selection_br", 6));
  EXPECT_EQ(e->findAll("bg").size(), 1u);
  EXPECT_EQ(musicStarts(), 1u);

  // Home takes the music away and goes through the loading scene, which starts it again.
  e->dispatch([&] {
    e->loadScene("Loading_br");
    GameManager1::Instance().Scene_name = "Home";
    e->destroy(*e->find("bg"));
  });
  e->step();
  e->step();
  EXPECT_EQ(e->findAll("bg").size(), 1u);
  EXPECT_EQ(musicStarts(), 2u);
  ASSERT_TRUE(nav_test::runUntilScene(*e, "Selection_br", 6));
  EXPECT_EQ(e->findAll("bg").size(), 1u);
}
