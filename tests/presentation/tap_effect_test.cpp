// The tap effect in the game's own scenes: every tap, wherever it lands,
// gives one burst at its world point and one click, and one tap effect
// lives on however often a scene that carries it is entered.
#include <gtest/gtest.h>

#include "game/game.h"
#include "navigation/game_manager1.h"
#include "platform/driver/driver.h"
#include "platform/media/particle_emitter.h"
#include "platform/platform.h"
#include "presentation/click_particle.h"
#include "tests/support/game_engine.h"
#include "tests/support/scene_folder.h"

namespace {

using nlohmann::json;

std::unique_ptr<engine::Engine> openScene(const std::string& scene) {
  return testing_support::openGame(scene);
}

void steps(engine::Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.step();
}

// Trace events of a kind from the given one on, for the object named.
std::vector<engine::TraceEvent> eventsFor(const engine::Engine& e, std::size_t from, const std::string& kind,
                                          const std::string& object) {
  std::vector<engine::TraceEvent> out;
  // The cast is there only to reach log() through a const engine; the events are just read.
  // Starting at `from` leaves out what was traced before the press.
  const auto& events = const_cast<engine::Engine&>(e).log().events();
  for (std::size_t i = from; i < events.size(); ++i)
    if (events[i].event == kind && events[i].fields.value("object", "") == object) out.push_back(events[i]);
  return out;
}

// Counts objects that carry the script: each comparison adds 0 or 1.
int tapEffects(const engine::Engine& e) {
  int n = 0;
  e.forEachObject([&](engine::Object& o) { n += o.get<game::Click_Particle_Script>() != nullptr; });
  return n;
}

// Takes the list from the game's own build order, through an engine used for nothing else, so a
// scene added there is tapped without a change here. Showcase is appended by hand.
std::vector<std::string> scenesToTap() {
  auto e = openScene("Startup");
  std::vector<std::string> scenes = e->buildOrder();
  scenes.push_back("Showcase");
  return scenes;
}

// The pointer goes down at a screen point for `held` frames, then up.
struct Press {
  // Number of the first frame that sees the pointer down.
  std::int64_t downFrame;
  // Length of the trace before the press, used as the start index for eventsFor.
  std::size_t traceFrom;
};
// Both marks are taken before any step, so the first step with the pointer down is frame() + 1.
// The release gets a step of its own, so that a following call is a new press; a hold of 40
// therefore takes 41 frames.
Press press(engine::Engine& e, engine::Vec2 screen, int held) {
  Press p{e.clock().frame() + 1, e.log().events().size()};
  e.input().setPointer(true, screen);
  for (int i = 0; i < held; ++i) e.step();
  e.input().setPointer(false, screen);
  e.step();
  return p;
}

TEST(TapEffect, EveryTapInEverySceneBurstsAtItsWorldPointAndClicksOnce) {
  for (const std::string& scene : scenesToTap()) {
    SCOPED_TRACE(scene);
    auto e = openScene(scene);
    steps(*e, 10);
    struct Tap {
      engine::Vec2 screen;
      int held;
    } taps[] = {{{700, 620}, 1}, {{1500, 300}, 40}};  // a tap and a long press
    for (const Tap& t : taps) {
      std::string where = std::to_string(t.screen.x) + ", " + std::to_string(t.screen.y);
      // Copied before the press, because the expected world point must come from the camera as it
      // was then, whatever the press sets off.
      engine::View view = e->view();  // the camera of the scene as the press sees it
      Press p = press(*e, t.screen, t.held);
      auto bursts = eventsFor(*e, p.traceFrom, "emitter", "Click_Particale");
      auto clicks = eventsFor(*e, p.traceFrom, "sound", "Click_1");
      // Exactly one even when held for 40 frames: neither holding nor releasing may add another.
      // These are asserts because element 0 is read next.
      ASSERT_EQ(bursts.size(), 1u) << where;
      ASSERT_EQ(clicks.size(), 1u) << where;
      // Both belong to the frame of the press, not of the release; for the long press those are 40
      // frames apart.
      EXPECT_EQ(bursts[0].frame, p.downFrame);
      EXPECT_EQ(clicks[0].frame, p.downFrame);

      engine::Object* burst = e->find("Click_Particale");
      ASSERT_NE(burst, nullptr);
      // The second tap is checked against its own point, so the object found under this name must
      // be there and not where the first tap left it.
      engine::Vec3 w = view.screenToWorld(t.screen);
      EXPECT_NEAR(burst->position().x, w.x, 1e-4) << where;
      EXPECT_NEAR(burst->position().y, w.y, 1e-4) << where;
      EXPECT_FLOAT_EQ(burst->position().z, -5);
      EXPECT_EQ(burst->get<engine::ParticleEmitter>()->order, 20);
      EXPECT_TRUE(burst->get<engine::ParticleEmitter>()->overCanvas)
          << "a tap on a control shows its burst too";
      // The script keeps both forms of the tap: mousex and mousey in screen units, mouseposition
      // in world units.
      auto* script = e->findComponent<game::Click_Particle_Script>();
      EXPECT_FLOAT_EQ(script->mousex, t.screen.x);
      EXPECT_FLOAT_EQ(script->mousey, t.screen.y);
      EXPECT_NEAR(script->mouseposition.x, w.x, 1e-4);
    }
    EXPECT_EQ(tapEffects(*e), 1);
  }
}

TEST(TapEffect, ATapOnAUiButtonPressesItAndBurstsToo) {
  auto e = openScene("Showcase");
  engine::Driver driver(*e);
  engine::installPlatformCommands(driver);
  steps(*e, 5);
  json button = driver.handle(json{{"cmd", "object"}, {"name", "PlayButton"}}.dump());
  // Stays null when the button reports no UiRect, and the assert below then stops the test before
  // the rect is indexed.
  json rect;
  for (const json& c : button["components"])
    if (c["type"] == "UiRect") rect = c["screenRect"];
  ASSERT_TRUE(rect.is_array()) << button.dump();
  // The rect is x, y, width, height: [100, 200, 300, 80] would give the centre (250, 240).
  engine::Vec2 centre{rect[0].get<float>() + rect[2].get<float>() / 2,
                      rect[1].get<float>() + rect[3].get<float>() / 2};
  Press p = press(*e, centre, 1);
  EXPECT_TRUE(testing_support::hasLog(*e, "showcase echo 7")) << "the button was not pressed";
  EXPECT_EQ(eventsFor(*e, p.traceFrom, "emitter", "Click_Particale").size(), 1u);
  EXPECT_EQ(eventsFor(*e, p.traceFrom, "sound", "Click_1").size(), 1u);
}

TEST(TapEffect, OneLivesThroughAWalkToTheSelectionScreenAndBack) {
  auto e = openScene("Startup");
  engine::Driver driver(*e);
  std::vector<std::string> visited;
  std::string last;
  // Records a scene only when the name differs from the last one noted, so a later return to
  // MainMenu is listed again. The count of effects is checked on arrival, when a second one would
  // show.
  auto note = [&] {
    if (e->sceneName() == last) return;
    last = e->sceneName();
    visited.push_back(last);
    EXPECT_EQ(tapEffects(*e), 1) << "in " << last;
  };
  // Gives up after 1200 frames. A failed ASSERT leaves only the lambda, so the test goes on and
  // reports further failures.
  auto runUntil = [&](const std::string& scene) {
    for (int i = 0; i < 60 * 20 && e->sceneName() != scene; ++i) {
      e->step();
      note();
    }
    ASSERT_EQ(e->sceneName(), scene);
  };
  note();
  runUntil("MainMenu");
  steps(*e, 10);
  for (const char* button : {"accept", "play"}) {  // the privacy notice first
    json reply = driver.handle(json{{"cmd", "click"}, {"name", button}}.dump());
    EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    // These steps do not call note(), so a scene both entered and left within the 30 frames would
    // be absent from visited. Loading_br has to be still showing, or yet to come, when runUntil
    // takes over.
    steps(*e, 30);
  }
  runUntil("Selection_br");
  steps(*e, 10);
  // Back is held for one step and then let go, as a short key press.
  e->input().setKey(engine::Key::Back, true);
  e->step();
  e->input().setKey(engine::Key::Back, false);
  runUntil("MainMenu");
  steps(*e, 10);
  note();
  EXPECT_EQ(visited,
            (std::vector<std::string>{"Startup", "MainMenu", "Loading_br", "Selection_br", "MainMenu"}));
  // And it still bursts once a tap.
  Press p = press(*e, {300, 900}, 1);
  EXPECT_EQ(eventsFor(*e, p.traceFrom, "emitter", "Click_Particale").size(), 1u);
  EXPECT_EQ(eventsFor(*e, p.traceFrom, "sound", "Click_1").size(), 1u);
}

TEST(TapEffect, AMissingBurstOrClickWarnsOncePerSceneAndNothingBreaks) {
  // Scenes with a camera of their own, and scenes with none.
  for (const json& camera : {json::object(), json()}) {
    // An empty object and null are told apart here: the first gives each scene a camera with
    // default fields, the second leaves the key out.
    SCOPED_TRACE(camera.is_null() ? "no camera" : "a camera each");
    testing_support::SceneFolder folder;
    // Lonely has the script but neither of the objects it looks for, and both scenes place it.
    folder.writeResources({{{"name", "Lonely"}, {"components", {{{"type", "Click_Particle_Script"}}}}}});
    json scene = {{"objects", {{{"template", "Lonely"}}}}};
    if (!camera.is_null()) scene["camera"] = camera;
    folder.addScene("A", scene);
    folder.addScene("B", scene);
    auto e = testing_support::makeEngine(folder);
    ASSERT_EQ(e->openScene("A"), "");
    // The second tap in each scene shows that a warning already given there is not repeated.
    auto tapTwice = [&] {
      press(*e, {500, 500}, 1);
      press(*e, {600, 500}, 1);
    };
    tapTwice();
    e->loadScene("B");
    e->step();
    tapTwice();
    auto warnings = testing_support::eventsOf(*e, "warning");
    std::vector<std::string> texts;
    for (auto& w : warnings) texts.push_back(w.fields.value("text", ""));
    std::vector<std::string> once = {
        "Click_Particle_Script of \"Lonely\": no object \"Click_Particale\" in the scene",
        "Click_Particle_Script of \"Lonely\": no object \"Click_1\" in the scene"};
    // Two texts for A and the same two for B, four in all and in that order, although there were
    // four taps.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(texts, twice);
    // Both scenes bring their own Lonely, so keeping the one from A beside B's would make this 2.
    EXPECT_EQ(tapEffects(*e), 1);
  }
}

}  // namespace
