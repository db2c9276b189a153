// The order of one frame as behaviours observe it, the clocks, and scene
// load requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/tween/tweens.h"
#include "tests/support/call_log.h"
#include "tests/support/lifecycle_probe.h"
#include "tests/support/scene_folder.h"

using engine::Object;
using testing_support::calls;
using testing_support::Calls;
using testing_support::note;
using testing_support::SceneFolder;

namespace {

// Notes every frame call as "Object:hook"; tests hang extra work on a hook.
class Probe : public testing_support::LifecycleProbe<Probe> {
 public:
  // The names registered here are how "Ding" and "Done" are reached later: invokeLater and
  // onComplete are given strings, not member pointers.
  static void describe(engine::TypeBuilder<Probe>& t) { t.op("Ding", &Probe::Ding).op("Done", &Probe::Done); }

  void Ding() { hook("delayed call"); }
  void Done() { hook("tween done"); }
  // Suspends once before its note, so the "sequence" entry lands in the frame after the one that
  // called startSequence.
  engine::Sequence Next() {
    co_await engine::nextFrame();
    hook("sequence");
  }
};

// Notes the module stages of the frame.
class StageProbe : public engine::System {
 public:
  // These notes carry no object name. They appear only in a test that adds this system, so the
  // other tests' lists hold behaviour calls alone.
  void input() override { note("system:input"); }
  void animate() override { note("system:animate"); }
  void physics() override { note("system:physics"); }
};

class FrameOrderTest : public ::testing::Test {
 protected:
  // The call list is shared by the whole test program, so notes left by an earlier test are
  // dropped before the engine is made. Probe is registered by name because scene files refer to it
  // by its type string.
  void SetUp() override {
    calls().clear();
    engine = testing_support::makeEngine(folder);
    engine->registry().add<Probe>("Probe");
  }
  // Rereads the project after each file, so scenes can be added one by one. Build indices follow
  // the order of the calls, from 0; a scene added with inBuildOrder false gets none and reports
  // index -1.
  void addScene(const std::string& name, const std::vector<nlohmann::json>& objects,
                bool inBuildOrder = true) {
    folder.addScene(name, {{"objects", nlohmann::json(objects)}}, inBuildOrder);
    ASSERT_EQ(engine->readProject(), "");
  }
  // Looks the object up in the scene open at the moment of the call. Call it again after a scene
  // load rather than keeping the reference, since a load destroys the old scene's objects.
  Probe& probe(const std::string& name) {
    Object* o = engine->find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->get<Probe>();
  }
  // Clears first, so the result covers exactly one frame and nothing noted while a scene was
  // opened. It returns a copy, which later notes cannot change.
  Calls stepAndRecord() {
    calls().clear();
    engine->step();
    return calls();
  }

  // Declared before the engine, so it exists when SetUp passes it on and is destroyed only after
  // the engine is gone.
  SceneFolder folder;
  std::unique_ptr<engine::Engine> engine;
};

// The brace depth matters: three levels after "components" make an array holding one object, where
// two would make a plain object. Children are nested the same way, as full object entries.
nlohmann::json probeObject(const std::string& name, const std::vector<nlohmann::json>& children = {}) {
  return {{"name", name}, {"components", {{{"type", "Probe"}}}}, {"children", children}};
}

// ---- the stages ------------------------------------------------------------------

TEST_F(FrameOrderTest, StagesRunInTheirOrder) {
  engine->addSystem<StageProbe>();
  addScene("Kitchen", {probeObject("A"), probeObject("B")});
  ASSERT_EQ(engine->openScene("Kitchen"), "");
  // Starts appear only in this first frame. The module stages sit around the behaviours: input
  // before every start and update, animate and physics between the updates and the late updates.
  EXPECT_EQ(stepAndRecord(), (Calls{"system:input", "A:start", "B:start", "A:update", "B:update",
                                    "system:animate", "system:physics", "A:lateUpdate", "B:lateUpdate"}));

  // A sequence, a delayed call and a tween, all asked for in one update,
  // come due together in the next frame.
  probe("A").on["update"] = [](Probe& a) {
    // The hook removes itself so that the three requests are made once. Left in place, it would
    // ask again in the next frame, the one being checked.
    a.on.erase("update");
    a.startSequence(a.Next());
    // A delay of 0 still does not run inside this update; the call comes due in the next frame.
    a.invokeLater("Ding", 0);
    a.engine().system<engine::Tweens>()->scale(a.object(), {2, 2, 2}, 0).onComplete(a.object(), "Done");
  };
  // This is the frame that makes the requests; its list is not checked. The three results are
  // expected in the step after it, behind all updates and ahead of animate.
  stepAndRecord();
  EXPECT_EQ(stepAndRecord(),
            (Calls{"system:input", "A:update", "B:update", "A:sequence", "A:delayed call", "A:tween done",
                   "system:animate", "system:physics", "A:lateUpdate", "B:lateUpdate"}));
}

TEST_F(FrameOrderTest, EveryStartOfAFrameRunsBeforeItsUpdates) {
  addScene("Kitchen", {probeObject("A", {probeObject("A1")}), probeObject("B")});
  ASSERT_EQ(engine->openScene("Kitchen"), "");
  engine->create("C").add<Probe>();  // made between frames: starts with the rest
  calls().clear();
  // The order is depth first: A1 follows its parent A and comes before B. C was created last and
  // runs last. No update comes before the final start, even across parents and children.
  EXPECT_EQ(stepAndRecord(),
            (Calls{"A:start", "A1:start", "B:start", "C:start", "A:update", "A1:update", "B:update",
                   "C:update", "A:lateUpdate", "A1:lateUpdate", "B:lateUpdate", "C:lateUpdate"}));
}

TEST_F(FrameOrderTest, InputEdgesAreSeenInTheUpdateOfTheSameFrame) {
  addScene("Kitchen", {probeObject("A")});
  ASSERT_EQ(engine->openScene("Kitchen"), "");
  probe("A").on["update"] = [](Probe& a) {
    const engine::Input& in = a.input();
    note(std::string("down=") + (in.pointerDown() ? "1" : "0") + " held=" + (in.pointerHeld() ? "1" : "0") +
         " up=" + (in.pointerUp() ? "1" : "0") + " key=" + (in.keyDown(engine::Key::Back) ? "1" : "0"));
  };
  // Uses up A:start, so the recorded frames below begin with the update.
  engine->step();
  engine->input().setPointer(true, {10, 20});
  engine->input().setKey(engine::Key::Back, true);
  // The pointer and key were set between frames, and this step reports both as newly pressed.
  EXPECT_EQ(stepAndRecord(), (Calls{"A:update", "down=1 held=1 up=0 key=1", "A:lateUpdate"}));
  // Nothing was released, yet down and key fall back to 0 while held stays 1: an edge lasts for
  // one frame.
  EXPECT_EQ(stepAndRecord(), (Calls{"A:update", "down=0 held=1 up=0 key=0", "A:lateUpdate"}));
  engine->input().setPointer(false, {10, 20});
  EXPECT_EQ(stepAndRecord(), (Calls{"A:update", "down=0 held=0 up=1 key=0", "A:lateUpdate"}));
}

TEST_F(FrameOrderTest, AnObjectDestroyedInUpdateGetsNoLateUpdate) {
  addScene("Kitchen",
           {probeObject("Killer"), probeObject("Target", {probeObject("Pip")}), probeObject("Witness")});
  ASSERT_EQ(engine->openScene("Kitchen"), "");
  engine->step();
  probe("Killer").on["update"] = [](Probe& k) {
    k.on.erase("update");
    // Killer comes before Target in the scene, so Target has not had its update yet in this frame
    // and gets neither that nor a late update.
    k.destroy(*k.find("Target"));
  };
  probe("Witness").on["lateUpdate"] = [](Probe& w) {
    note(std::string("witness finds target: ") + (w.find("Target") ? "1" : "0"));
  };
  // Disabling goes from parent to child, destroying from child to parent. Both are finished before
  // Witness updates, and the child Pip goes with Target although only Target was named.
  EXPECT_EQ(stepAndRecord(),
            (Calls{"Killer:update", "Target:onDisable", "Pip:onDisable", "Pip:onDestroy", "Target:onDestroy",
                   "Witness:update", "Killer:lateUpdate", "Witness:lateUpdate", "witness finds target: 0"}));
}

// Reads what the scene before it stored, as it wakes and as it starts.
class Reader : public engine::Behaviour {
 public:
  void awake() override { read("awake"); }
  void start() override { read("start"); }
  void read(const char* when) {
    note(std::string(when) + " carried=" + std::to_string(prefs().get("carried")) + " frame " +
         std::to_string(clock().frame()));
  }
};

TEST_F(FrameOrderTest, ASceneLoadRequestLetsTheRestOfTheFrameRun) {
  engine->registry().add<Reader>("Reader");
  addScene("First", {probeObject("Loader"), probeObject("Later")});
  addScene("Second", {{{"name", "Reader"}, {"components", {{{"type", "Reader"}}}}}});
  ASSERT_EQ(engine->openScene("First"), "");
  engine->step();
  probe("Loader").on["update"] = [](Probe& l) {
    l.on.erase("update");
    l.loadScene("Second");
    // Stored after the request on purpose: the value still reaches the new scene, because the load
    // waits until the frame's late updates are over.
    l.prefs().set("carried", 42);
    note("stored after the request");
  };
  // Copies scene starts into the call list, so their place among the destroy and awake calls can
  // be compared in one sequence.
  engine->log().onEvent([](const engine::TraceEvent& e) {
    if (e.event == "scene-start") note("scene-start " + e.fields.value("scene", ""));
  });

  // The old scene is taken down object by object, each disabled and then destroyed, before the new
  // one starts. Reader wakes in frame 2, the same frame as the request: one step ran before it and
  // this is the second.
  EXPECT_EQ(stepAndRecord(),
            (Calls{"Loader:update", "stored after the request", "Later:update", "Loader:lateUpdate",
                   "Later:lateUpdate", "Loader:onDisable", "Loader:onDestroy", "Later:onDisable",
                   "Later:onDestroy", "scene-start Second", "awake carried=42 frame 2"}));
  EXPECT_EQ(engine->sceneName(), "Second");
  // The new scene's objects start in the next frame.
  EXPECT_EQ(stepAndRecord(), (Calls{"start carried=42 frame 3"}));

  auto requests = testing_support::eventsOf(*engine, "scene-request");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].frame, 2);
}

TEST_F(FrameOrderTest, TheLastRequestOfAFrameWins) {
  addScene("First", {probeObject("Loader")});
  addScene("Second", {probeObject("S")});
  addScene("Third", {probeObject("T")});
  ASSERT_EQ(engine->openScene("First"), "");
  probe("Loader").on["update"] = [](Probe& l) {
    l.loadScene("Second");
    // Index 2 is Third, the third scene added. Mixing a name and an index shows that both kinds of
    // request replace one another.
    l.loadScene(2);
  };
  engine->step();
  EXPECT_EQ(engine->sceneName(), "Third");
  EXPECT_EQ(engine->find("S"), nullptr);
  // The two starts are First, from openScene, and Third. Second was never started, not even
  // briefly.
  EXPECT_EQ(testing_support::eventsOf(*engine, "scene-start").size(), 2u);
}

// ---- scene load requests -----------------------------------------------------------

struct RequestCase {
  // An int asks by build index, a string by scene name.
  std::variant<int, std::string> request;
  std::string loads;    // empty: nothing is loaded
  int index = -1;       // the loaded scene's build index
  std::string warning;  // how the warning begins
};

// The test puts First at index 0 and Second at 1. Hidden is outside the build order, so index 2 is
// already past the end. The "second" row shows that names are case-sensitive.
const RequestCase kRequestCases[] = {
    {1, "Second", 1, ""},
    {0, "First", 0, ""},
    {-1, "", -1, "no scene has build index -1; nothing is loaded"},
    {2, "", -1, "no scene has build index 2; nothing is loaded"},
    {1000, "", -1, "no scene has build index 1000; nothing is loaded"},
    {std::string("Second"), "Second", 1, ""},
    {std::string("Hidden"), "Hidden", -1, ""},  // a scene file outside the build order
    {std::string("Nowhere"), "", -1, "scene \"Nowhere\" does not exist; nothing is loaded"},
    {std::string("second"), "", -1, "scene \"second\" does not exist; nothing is loaded"},
    {std::string(""), "", -1, "scene \"\" does not exist; nothing is loaded"},
    {std::string("build"), "", -1, "could not load scene \"build\": "},  // a file, but not a scene
};

TEST_F(FrameOrderTest, SceneRequestsAreTracedAndOnesNamingNoSceneLoadNothing) {
  addScene("First", {probeObject("Board")});
  addScene("Second", {probeObject("Stove")});
  addScene("Hidden", {probeObject("Secret")}, false);
  for (const RequestCase& c : kRequestCases) {
    bool byIndex = std::holds_alternative<int>(c.request);
    SCOPED_TRACE(byIndex ? "index " + std::to_string(std::get<int>(c.request))
                         : "name \"" + std::get<std::string>(c.request) + "\"");
    // Each row begins again from First, whatever the row before it loaded.
    ASSERT_EQ(engine->openScene("First"), "");
    engine->step();
    // The log keeps growing over all rows. Events from this position on belong to the request
    // alone, which leaves out the scene-start of the openScene above.
    std::size_t mark = engine->log().events().size();
    calls().clear();
    probe("Board").on["update"] = [&](Probe& b) {
      b.on.erase("update");
      if (byIndex)
        b.loadScene(std::get<int>(c.request));
      else
        b.loadScene(std::get<std::string>(c.request));
    };
    engine->step();

    std::vector<engine::TraceEvent> events(engine->log().events().begin() + static_cast<long>(mark),
                                           engine->log().events().end());
    auto of = [&](const std::string& kind) {
      std::vector<engine::TraceEvent> out;
      for (auto& e : events)
        if (e.event == kind) out.push_back(e);
      return out;
    };
    auto requests = of("scene-request");
    ASSERT_EQ(requests.size(), 1u);
    if (byIndex) {
      // The whole field object is compared, so a request is traced as it was asked: an index is
      // not turned into a name, nor a name into an index.
      EXPECT_EQ(requests[0].fields, (nlohmann::json{{"index", std::get<int>(c.request)}}));
    } else {
      EXPECT_EQ(requests[0].fields, (nlohmann::json{{"scene", std::get<std::string>(c.request)}}));
    }
    auto starts = of("scene-start");
    auto warnings = of("warning");
    if (c.loads.empty()) {
      EXPECT_TRUE(starts.empty());
      ASSERT_EQ(warnings.size(), 1u);
      // rfind from position 0 tests for a prefix. The "build" row needs this, as its text goes on
      // after the colon.
      EXPECT_EQ(warnings[0].fields.value("text", "").rfind(c.warning, 0), 0u) << warnings[0].fields.dump();
      EXPECT_EQ(engine->sceneName(), "First");
      EXPECT_NE(engine->find("Board"), nullptr);
      // A failed request leaves the current scene untouched: Board is still there and was never
      // destroyed.
      EXPECT_EQ(std::count(calls().begin(), calls().end(), "Board:onDestroy"), 0);
    } else {
      EXPECT_TRUE(warnings.empty());
      ASSERT_EQ(starts.size(), 1u);
      EXPECT_EQ(starts[0].fields, (nlohmann::json{{"scene", c.loads}, {"index", c.index}}));
      EXPECT_EQ(engine->sceneName(), c.loads);
      EXPECT_EQ(engine->sceneIndex(), c.index);
      EXPECT_EQ(std::count(calls().begin(), calls().end(), "Board:onDestroy"), 1);
    }
  }
}

// ---- clocks ----------------------------------------------------------------------

// Notes the clocks as its update sees them.
class ClockProbe : public engine::Behaviour {
 public:
  // Starting at -1 keeps a probe that never updated from passing as one that read a time of 0.
  double time = -1, sinceLoad = -1, real = -1;
  float delta = -1;
  std::int64_t frame = -1;
  void update() override {
    time = clock().time();
    sinceLoad = clock().timeSinceSceneLoad();
    real = clock().realTime();
    delta = clock().deltaTime();
    frame = clock().frame();
  }
};

TEST(FrameOrderClocks, AdvanceByTheFixedStep) {
  for (double dt : {1.0 / 60, 1.0 / 30, 0.05, 0.02}) {
    SCOPED_TRACE(dt);
    SceneFolder folder;
    auto engine = testing_support::makeEngine(folder, {.dt = dt});
    ClockProbe& c = engine->create("Clock").add<ClockProbe>();
    for (int i = 1; i <= 30; ++i) {
      engine->step();
      // The first step already shows frame 1 and a time of one dt, so the clock moves on before
      // the updates run.
      ASSERT_EQ(c.frame, i);
      EXPECT_NEAR(c.time, i * dt, 1e-9);
      EXPECT_NEAR(c.real, i * dt, 1e-9);
      // The delta is a float, so dt is narrowed the same way before comparing.
      EXPECT_FLOAT_EQ(c.delta, static_cast<float>(dt));
    }
    EXPECT_EQ(engine->clock().frame(), 30);
  }
}

TEST(FrameOrderClocks, TimeSinceTheSceneLoadStartsAgainWithEachLoad) {
  SceneFolder folder;
  folder.addScene("First", {{"objects", {{{"name", "Clock"}, {"components", {{{"type", "ClockProbe"}}}}}}}});
  folder.addScene("Second", {{"objects", {{{"name", "Clock"}, {"components", {{{"type", "ClockProbe"}}}}}}}});
  auto engine = testing_support::makeEngine(folder, {.dt = 0.05});
  engine->registry().add<ClockProbe>("ClockProbe");
  ASSERT_EQ(engine->openScene("First"), "");
  for (int i = 0; i < 10; ++i) engine->step();
  ClockProbe* first = engine->find("Clock")->get<ClockProbe>();
  EXPECT_NEAR(first->sinceLoad, 0.5, 1e-9);
  EXPECT_NEAR(first->time, 0.5, 1e-9);

  // Asked for between frames, the load stays pending until the end of the next step.
  engine->loadScene("Second");
  engine->step();  // frame 11 still runs the first scene, then loads
  EXPECT_NEAR(engine->clock().timeSinceSceneLoad(), 0, 1e-9);
  engine->step();
  ClockProbe* second = engine->find("Clock")->get<ClockProbe>();
  // This is frame 12, and 12 * 0.05 = 0.6: the load did not reset the time.
  EXPECT_NEAR(second->time, 0.6, 1e-9);
  EXPECT_NEAR(second->sinceLoad, 0.05, 1e-9);  // one frame into the new scene
  for (int i = 0; i < 4; ++i) engine->step();
  // Five frames into Second give 5 * 0.05 = 0.25, while the overall time stands at frame 16, 16 *
  // 0.05 = 0.8.
  EXPECT_NEAR(second->sinceLoad, 0.25, 1e-9);
  EXPECT_NEAR(second->time, 0.8, 1e-9);  // the time since start goes on
}

TEST(FrameOrderScenes, ALoadWaitsWhileTheSceneIsNotThereYet) {
  SceneFolder folder;
  folder.addScene("First", {{"objects", {{{"name", "A"}}}}});
  folder.addScene("Second", {{"objects", {{{"name", "B"}}}}});
  auto engine = testing_support::makeEngine(folder);
  bool arrived = false;
  std::vector<std::string> asked;
  // Answers false until the test sets arrived, and records each name it is asked about. Opening
  // First directly does not consult it, since "First" never shows up in the list.
  engine->setSceneReady([&](const std::string& scene) {
    asked.push_back(scene);
    return arrived;
  });
  ASSERT_EQ(engine->openScene("First"), "");
  engine->loadScene(1);  // by build index: the name is asked for
  for (int i = 0; i < 5; ++i) engine->step();
  EXPECT_EQ(engine->sceneName(), "First");
  EXPECT_NE(engine->find("A"), nullptr);
  // The pending request is kept and asked about once per frame, and First goes on running
  // meanwhile.
  EXPECT_EQ(asked, std::vector<std::string>(5, "Second"));
  arrived = true;
  // The sixth question gets a yes, and the load happens within this same step.
  engine->step();
  EXPECT_EQ(engine->sceneName(), "Second");
  engine->step();
  EXPECT_EQ(asked.size(), 6u);  // nothing pending: not asked again
}

}  // namespace
