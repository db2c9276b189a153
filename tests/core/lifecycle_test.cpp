// The lifecycle calls behaviours get: adding at run time, destroying
// (after the handler that asked), keeping across scene loads, the enabled
// flag, and named operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/call_log.h"
#include "tests/support/lifecycle_probe.h"
#include "tests/support/scene_folder.h"

using engine::Object;
using testing_support::calls;
using testing_support::Calls;
using testing_support::indexOf;
using testing_support::note;
using testing_support::SceneFolder;

namespace {

// Notes every lifecycle call as "Object:hook"; tests hang extra work on a hook.
class Probe : public testing_support::LifecycleProbe<Probe> {
 public:
  // The tests compare a newly added component against these defaults, so changing them here means
  // changing the checks too.
  int score = 10;
  std::string label = "probe";
  int updates = 0;

  void fields(engine::FieldVisitor& v) override {
    v("score", score);
    v("label", label);
  }
  // Ties the text names to the members. Tests reach them only by these strings, through invoke,
  // invokeLater and startSequence.
  static void describe(engine::TypeBuilder<Probe>& t) {
    t.op("Act", &Probe::Act).sequence("Later", &Probe::Later);
  }

  // Counts first and then lets the base class note the call, so work hung on "update" already sees
  // the new count.
  void update() override {
    ++updates;
    LifecycleProbe::update();
  }
  void Act() { hook("Act"); }
  // Waits for the next frame before its hook, so whatever a test hangs on "sequence" runs later
  // than the handler that started it.
  engine::Sequence Later() {
    co_await engine::nextFrame();
    hook("sequence");
  }
};

// A second component type, to show the others on an object carry on.
class Ticker : public engine::Behaviour {
 public:
  int ticks = 0;
  // Notes nothing in the call log, so a Ticker beside a Probe leaves the expected call lists
  // unchanged.
  void update() override { ++ticks; }
};

// Gives each test an engine that knows Probe and Ticker but has no scene open. A test adds its
// scenes, opens one, and then usually clears the log so that it compares only the calls it is
// about.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by all tests in the program, so what an earlier one left has to go.
    calls().clear();
    engine = testing_support::makeEngine(folder);
    // Registered before a scene is opened, since scene files name component types by these
    // strings.
    engine->registry().add<Probe>("Probe");
    engine->registry().add<Ticker>("Ticker");
  }
  // The engine is already running when the scene is written, so the project is read again to make
  // the scene known.
  void addScene(const std::string& name, const std::vector<nlohmann::json>& objects) {
    folder.addScene(name, {{"objects", nlohmann::json(objects)}});
    ASSERT_EQ(engine->readProject(), "");
  }
  void open(const std::string& name) { ASSERT_EQ(engine->openScene(name), ""); }
  Object& must(const std::string& name) {
    Object* o = engine->find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  Probe& probe(const std::string& name) { return *must(name).get<Probe>(); }
  // Matches whole entries, so "Music:start" does not count any longer text that contains it.
  long countOf(const std::string& text) const { return std::count(calls().begin(), calls().end(), text); }

  SceneFolder folder;
  // Declared after the folder, so the engine is destroyed while the folder still exists.
  std::unique_ptr<engine::Engine> engine;
};

// Builds the scene entry for an object with a single Probe; children are entries of the same form,
// so calls can be nested into a tree.
nlohmann::json probeObject(const std::string& name, const std::vector<nlohmann::json>& children = {}) {
  return {{"name", name}, {"components", {{{"type", "Probe"}}}}, {"children", children}};
}

// ---- the order of calls --------------------------------------------------------

TEST_F(LifecycleTest, SceneObjectsAwakeOnLoadAndStartInTheFirstFrame) {
  // Lid is a child of Pot and comes before its sibling Pan in the expected calls, so the order is
  // parent, children, then the next root.
  addScene("Kitchen", {probeObject("Pot", {probeObject("Lid")}), probeObject("Pan")});
  open("Kitchen");
  // Each object gets awake and onEnable together before the next one wakes, and all of it happens
  // while opening, before a step.
  EXPECT_EQ(calls(),
            (Calls{"Pot:awake", "Pot:onEnable", "Lid:awake", "Lid:onEnable", "Pan:awake", "Pan:onEnable"}));
  calls().clear();
  engine->step();
  // From here on the order goes by stage: every start comes before the first update, and every
  // update before the first lateUpdate.
  EXPECT_EQ(calls(), (Calls{"Pot:start", "Lid:start", "Pan:start", "Pot:update", "Lid:update", "Pan:update",
                            "Pot:lateUpdate", "Lid:lateUpdate", "Pan:lateUpdate"}));
  calls().clear();
  engine->step();
  EXPECT_EQ(calls(), (Calls{"Pot:update", "Lid:update", "Pan:update", "Pot:lateUpdate", "Lid:lateUpdate",
                            "Pan:lateUpdate"}));
}

// ---- adding at run time -------------------------------------------------------------

TEST_F(LifecycleTest, ComponentsAddedAtRunTimeAwakeAtOnceAndStartBeforeTheirFirstUpdate) {
  addScene("Kitchen", {{{"name", "Bowl"}}});
  open("Kitchen");
  // One frame passes first, so the component joins a scene that is already running.
  engine->step();
  Object& bowl = must("Bowl");

  engine::Component* added = bowl.add("Probe");
  ASSERT_NE(added, nullptr);
  // Adding by name returns the base type, so the cast also proves that the registry built the
  // right class.
  Probe* p = dynamic_cast<Probe*>(added);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(bowl.get<Probe>(), p);
  EXPECT_EQ(p->typeName(), "Probe");
  // Fresh fields are the class defaults.
  EXPECT_EQ(p->score, 10);
  EXPECT_EQ(p->label, "probe");
  // Both calls came from within add(); no frame has run since.
  EXPECT_EQ(calls(), (Calls{"Bowl:awake", "Bowl:onEnable"}));

  calls().clear();
  engine->step();
  EXPECT_EQ(calls(), (Calls{"Bowl:start", "Bowl:update", "Bowl:lateUpdate"}));

  // By type works the same; an unknown name adds nothing.
  calls().clear();
  Probe& second = bowl.add<Probe>();
  // An object may hold two components of the same type; the second add neither replaces nor
  // returns the first.
  EXPECT_EQ(bowl.getAll<Probe>().size(), 2u);
  EXPECT_EQ(second.score, 10);
  EXPECT_EQ(calls(), (Calls{"Bowl:awake", "Bowl:onEnable"}));
  std::size_t before = bowl.components().size();
  EXPECT_EQ(bowl.add("NoSuchBehaviour"), nullptr);
  EXPECT_EQ(bowl.components().size(), before);
}

TEST_F(LifecycleTest, ComponentAddedDuringAnUpdateStartsInTheNextFrame) {
  addScene("Kitchen", {probeObject("Chef"), {{"name", "Bowl"}}});
  open("Kitchen");
  engine->step();
  probe("Chef").on["update"] = [](Probe& chef) {
    // Runs once; left in place, it would add another Probe to Bowl in the second frame.
    chef.on.erase("update");
    chef.find("Bowl")->add("Probe");
    note("added");
  };
  calls().clear();
  engine->step();
  // "added" comes after Bowl's two calls, so the component woke inside add(), in the middle of
  // Chef's update. It gets no start, update or lateUpdate in this frame, though Bowl comes after
  // Chef.
  EXPECT_EQ(calls(), (Calls{"Chef:update", "Bowl:awake", "Bowl:onEnable", "added", "Chef:lateUpdate"}));
  calls().clear();
  engine->step();
  // Bowl's start comes even before the update of Chef, which is ahead of it in the scene.
  EXPECT_EQ(calls(),
            (Calls{"Bowl:start", "Chef:update", "Bowl:update", "Chef:lateUpdate", "Bowl:lateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedToAHiddenObjectWakesWhenShown) {
  addScene("Kitchen", {{{"name", "Shelf"}, {"active", false}}});
  open("Kitchen");
  Object& shelf = must("Shelf");
  Probe& p = shelf.add<Probe>();
  // Gives a wrongly early awake the chance to show up in the log.
  engine->step();
  EXPECT_TRUE(calls().empty());
  shelf.setActive(true);
  // setActive itself makes these calls, before any step.
  EXPECT_EQ(calls(), (Calls{"Shelf:awake", "Shelf:onEnable"}));
  calls().clear();
  engine->step();
  EXPECT_EQ(calls(), (Calls{"Shelf:start", "Shelf:update", "Shelf:lateUpdate"}));
  EXPECT_EQ(p.updates, 1);
}

// ---- destroying -------------------------------------------------------------------

// Kills "Target" and notes what the rest of the handler still sees.
void kill(Probe& killer) {
  killer.on.clear();  // once
  Object* target = killer.find("Target");
  ASSERT_NE(target, nullptr);
  killer.destroy(*target);
  // Looks at the target after asking for its destruction: the object, the lookup by name and the
  // child must all still answer until the handler is over.
  note(std::string("after destroy: alive=") + (target->alive() ? "1" : "0") +
       " found=" + (killer.find("Target") == target ? "1" : "0") +
       " child=" + (target->child(0) && target->child(0)->alive() ? "1" : "0"));
}

// One way for the killer to be running when it destroys. arrange either hangs the kill on a hook
// that a later frame reaches or carries it out at once.
struct DestroyCase {
  const char* name;
  std::function<void(engine::Engine&, Probe& killer)> arrange;  // before the frame that kills
};

// In each case "outer end" is noted by the outermost handler after the kill, so the teardown must
// come later than that entry in the log.
const DestroyCase kDestroyCases[] = {
    {"in start",
     [](engine::Engine&, Probe& k) {
       k.on["start"] = [](Probe& p) {
         kill(p);
         note("outer end");
       };
     }},
    {"in update",
     [](engine::Engine&, Probe& k) {
       k.on["update"] = [](Probe& p) {
         kill(p);
         note("outer end");
       };
     }},
    {"in lateUpdate",
     [](engine::Engine&, Probe& k) {
       k.on["lateUpdate"] = [](Probe& p) {
         kill(p);
         note("outer end");
       };
     }},
    {"in an operation invoked from update",
     [](engine::Engine&, Probe& k) {
       // The kill sits in the inner call and "outer end" in the update around it, so a teardown at
       // the end of the operation would come too early.
       k.on["Act"] = kill;
       k.on["update"] = [](Probe& p) {
         p.object().invoke("Act");
         note("outer end");
       };
     }},
    {"in a sequence",
     [](engine::Engine&, Probe& k) {
       k.on["sequence"] = [](Probe& p) {
         kill(p);
         note("outer end");
       };
       // The sequence waits a frame before its hook, so the kill comes after the frame that runs
       // start.
       k.on["start"] = [](Probe& p) { p.startSequence("Later"); };
     }},
    {"in a delayed call",
     [](engine::Engine&, Probe& k) {
       k.on["Act"] = [](Probe& p) {
         kill(p);
         note("outer end");
       };
       // Goes through the timer even with a delay of 0, so the kill is made from a delayed call
       // and not from start.
       k.on["start"] = [](Probe& p) { p.invokeLater("Act", 0); };
     }},
    {"in a handler the test dispatches",
     [](engine::Engine& e, Probe& k) {
       // Plain test code is not a handler by itself; dispatch makes this block count as one, so
       // the destroy has to wait for its end.
       e.dispatch([&] {
         kill(k);
         note("outer end");
       });
     }},
    {"in an operation the test invokes",
     [](engine::Engine&, Probe& k) {
       k.on["Act"] = [](Probe& p) {
         kill(p);
         note("outer end");
       };
       // No dispatch around it: the invoked operation is itself the outermost handler.
       k.object().invoke("Act");
     }},
};

TEST_F(LifecycleTest, DestroyTakesEffectAfterTheOutermostHandler) {
  addScene("Kitchen",
           {probeObject("Killer"), probeObject("Target", {probeObject("Pip")}), probeObject("Witness")});
  for (const DestroyCase& c : kDestroyCases) {
    SCOPED_TRACE(c.name);
    // Opens the scene afresh for each case, since the case before it has destroyed Target.
    open("Kitchen");
    calls().clear();
    Object& target = must("Target");
    // Weak handles to the object, its child and its component, taken while all three are alive, to
    // see each of them go empty later.
    engine::Ref<Object> targetRef(&target), pipRef(target.child(0));
    engine::Ref<Probe> probeRef(target.get<Probe>());

    c.arrange(*engine, probe("Killer"));
    // Stops as soon as Target is gone. Three frames leave room for the sequence, which needs a
    // start and then a frame of waiting.
    for (int i = 0; i < 3 && indexOf("Target:onDestroy") < 0; ++i) engine->step();

    // The rest of the handler still saw the object; it went before the frame ended.
    long seen = indexOf("after destroy: alive=1 found=1 child=1");
    // A negative index means the entry is missing. The comparisons that follow build on this one,
    // so a missing entry fails them as well.
    EXPECT_GE(seen, 0) << ::testing::PrintToString(calls());
    EXPECT_GT(indexOf("outer end"), seen);
    EXPECT_GT(indexOf("Target:onDisable"), indexOf("outer end"));
    EXPECT_GT(indexOf("Target:onDestroy"), indexOf("Target:onDisable"));
    EXPECT_GT(indexOf("Pip:onDestroy"), indexOf("Pip:onDisable"));
    // The child goes through the same wait as its parent, though only the parent was named in the
    // destroy.
    EXPECT_GT(indexOf("Pip:onDisable"), indexOf("outer end"));
    EXPECT_EQ(engine->find("Target"), nullptr);
    EXPECT_EQ(engine->find("Pip"), nullptr);
    EXPECT_FALSE(targetRef);
    EXPECT_EQ(targetRef.get(), nullptr);
    EXPECT_FALSE(pipRef);
    EXPECT_FALSE(probeRef);

    // No more calls, ever.
    calls().clear();
    engine->step();
    engine->step();
    for (const std::string& call : calls()) {
      // Finds the name only at the start of the entry, whichever hook follows it.
      EXPECT_NE(call.rfind("Target:", 0), 0u) << call;
      EXPECT_NE(call.rfind("Pip:", 0), 0u) << call;
    }
    // Shows that the two frames really ran, so silence from the others means something.
    EXPECT_GE(indexOf("Witness:update"), 0);
  }
}

// With no handler running there is nothing to wait for, so the whole teardown happens inside the
// call to destroy.
TEST_F(LifecycleTest, DestroyOutsideAnyHandlerIsImmediate) {
  addScene("Kitchen", {probeObject("Target", {probeObject("Pip")})});
  open("Kitchen");
  engine->step();
  calls().clear();
  Object& target = must("Target");
  engine->destroy(target);
  EXPECT_FALSE(target.alive());
  EXPECT_EQ(engine->find("Target"), nullptr);
  // Disabling goes from parent to child and destroying from child to parent, so a parent's
  // onDestroy runs after those of its children.
  EXPECT_EQ(calls(), (Calls{"Target:onDisable", "Pip:onDisable", "Pip:onDestroy", "Target:onDestroy"}));
  engine->destroy(target);  // twice is harmless
  engine->step();
  // Still the four calls from before: neither the second destroy nor the frame added one.
  EXPECT_EQ(calls().size(), 4u);
}

// Destroys one of two components from another object's update, then checks that the object and its
// Ticker carry on.
TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObjectAndItsOtherComponents) {
  addScene("Kitchen", {probeObject("Killer"),
                       {{"name", "Target"}, {"components", {{{"type", "Probe"}}, {{"type", "Ticker"}}}}}});
  open("Kitchen");
  engine->step();
  Object& target = must("Target");
  Ticker* ticker = target.get<Ticker>();
  engine::Ref<Probe> doomed(target.get<Probe>());
  probe("Killer").on["update"] = [](Probe& k) {
    k.on.erase("update");
    Probe* p = k.find("Target")->get<Probe>();
    k.destroy(*p);
    note(std::string("after destroy: alive=") + (p->alive() ? "1" : "0"));
  };
  calls().clear();
  engine->step();
  // The component is still alive for the rest of Killer's update and gone before the lateUpdate
  // stage of the same frame.
  EXPECT_EQ(calls(), (Calls{"Killer:update", "after destroy: alive=1", "Target:onDisable", "Target:onDestroy",
                            "Killer:lateUpdate"}));
  EXPECT_FALSE(doomed);
  EXPECT_EQ(target.get<Probe>(), nullptr);
  EXPECT_EQ(engine->find("Target"), &target);
  EXPECT_TRUE(target.alive());
  // Taken after the frame of the kill, so the check below measures exactly one more frame.
  int ticks = ticker->ticks;
  engine->step();
  EXPECT_EQ(target.get<Ticker>(), ticker);
  EXPECT_EQ(ticker->ticks, ticks + 1);
}

TEST_F(LifecycleTest, DestroysAskedForWhileDestroyingAlsoHappenThisFrame) {
  addScene("Kitchen", {probeObject("Killer"), probeObject("Target"), probeObject("Witness")});
  open("Kitchen");
  engine->step();
  // Asks for a second destroy while the first is being carried out.
  probe("Target").on["onDestroy"] = [](Probe& t) { t.destroy(*t.find("Witness")); };
  probe("Killer").on["update"] = [](Probe& k) {
    k.on.erase("update");
    k.destroy(*k.find("Target"));
  };
  calls().clear();
  engine->step();
  EXPECT_EQ(engine->find("Target"), nullptr);
  EXPECT_EQ(engine->find("Witness"), nullptr);
  EXPECT_GT(indexOf("Witness:onDestroy"), indexOf("Witness:onDisable"));
  EXPECT_EQ(countOf("Witness:update"), 0);  // gone before its turn came
  // The object that asked is unharmed, and the frame goes on to its later stage.
  EXPECT_EQ(countOf("Killer:lateUpdate"), 1);
}

TEST_F(LifecycleTest, DestroyingAHiddenObjectCallsOnlyWhatItWasDue) {
  addScene("Kitchen", {{{"name", "NeverShown"}, {"active", false}, {"components", {{{"type", "Probe"}}}}},
                       probeObject("ShownThenHidden")});
  open("Kitchen");
  engine->step();
  // It was shown for one frame, so its onDisable is made here and cleared from the log before the
  // destroys.
  must("ShownThenHidden").setActive(false);
  calls().clear();
  engine->destroy(must("NeverShown"));
  engine->destroy(must("ShownThenHidden"));
  // Never awake: no calls. Awake but already disabled: only onDestroy.
  EXPECT_EQ(calls(), (Calls{"ShownThenHidden:onDestroy"}));
}

// ---- keeping across scene loads ---------------------------------------------------

TEST_F(LifecycleTest, KeptObjectsSurviveASceneLoadWithTheirState) {
  // Music has a Ticker to count frames and a child to keep it by; Board is not kept and shows what
  // a load normally does.
  addScene("Menu", {{{"name", "Music"},
                     {"components", {{{"type", "Probe"}}, {{"type", "Ticker"}}}},
                     {"children", nlohmann::json::array({probeObject("Speaker")})}},
                    probeObject("Board")});
  addScene("Kitchen", {probeObject("Stove")});
  open("Menu");
  for (int i = 0; i < 3; ++i) engine->step();
  Object& music = must("Music");
  Ticker* ticker = music.get<Ticker>();
  EXPECT_EQ(ticker->ticks, 3);
  must("Speaker").keepAcrossLoads();  // keeping a child keeps its whole tree
  EXPECT_TRUE(music.keptAcrossLoads());
  // A handle and not a pointer, because Board is destroyed by the load and the test asks about it
  // afterwards.
  engine::Ref<Object> board(&must("Board"));

  calls().clear();
  engine->loadScene("Kitchen");
  engine->step();
  EXPECT_EQ(engine->sceneName(), "Kitchen");
  // Comparing addresses shows it is the same object, not one rebuilt from the scene file.
  EXPECT_EQ(engine->find("Music"), &music);
  EXPECT_EQ(music.get<Ticker>(), ticker);
  // The frame that loads is still a full frame for kept objects: 3 ticks before it, 4 after.
  EXPECT_EQ(ticker->ticks, 4);
  EXPECT_NE(engine->find("Speaker"), nullptr);
  EXPECT_NE(engine->find("Stove"), nullptr);
  EXPECT_FALSE(board);
  EXPECT_EQ(engine->find("Board"), nullptr);
  EXPECT_GT(indexOf("Board:onDestroy"), indexOf("Board:onDisable"));
  EXPECT_EQ(countOf("Music:onDestroy"), 0);
  // Stove wakes in the loading frame, but its start is counted only after the next step.
  EXPECT_EQ(countOf("Stove:awake"), 1);

  calls().clear();
  engine->step();
  EXPECT_EQ(ticker->ticks, 5);
  EXPECT_EQ(countOf("Stove:start"), 1);
  EXPECT_EQ(countOf("Music:start"), 0);  // once in its life, not once per scene
  EXPECT_EQ(countOf("Music:awake"), 0);
  EXPECT_EQ(countOf("Music:update"), 1);

  // A later load keeps it again; the scene it came from is gone for good.
  engine->loadScene("Menu");
  engine->step();
  // Of the two objects now named Music, the lookup by name gives the kept one.
  EXPECT_EQ(engine->find("Music"), &music);
  EXPECT_EQ(engine->findAll("Music").size(), 2u);  // the scene's own Music is new
  EXPECT_NE(engine->find("Board"), nullptr);
}

// ---- the enabled flag --------------------------------------------------------------

TEST_F(LifecycleTest, ADisabledBehaviourGetsNoFrameCallsAndStartsWhenFirstEnabled) {
  addScene("Kitchen", {{{"name", "Oven"}, {"components", {{{"type", "Probe"}, {"enabled", false}}}}}});
  open("Kitchen");
  EXPECT_EQ(calls(), (Calls{"Oven:awake"}));  // awake, but not enabled
  Probe& oven = probe("Oven");
  EXPECT_FALSE(oven.enabled());
  EXPECT_FALSE(oven.isActiveAndEnabled());
  calls().clear();
  // Several frames, to show that start is not merely late.
  for (int i = 0; i < 5; ++i) engine->step();
  EXPECT_TRUE(calls().empty());

  oven.setEnabled(true);
  // Enabling calls onEnable at once; start waits for the next frame.
  EXPECT_EQ(calls(), (Calls{"Oven:onEnable"}));
  calls().clear();
  engine->step();
  EXPECT_EQ(calls(), (Calls{"Oven:start", "Oven:update", "Oven:lateUpdate"}));

  calls().clear();
  oven.setEnabled(false);
  engine->step();
  engine->step();
  // One onDisable, made by setEnabled itself, and nothing from the two frames after it.
  EXPECT_EQ(calls(), (Calls{"Oven:onDisable"}));

  calls().clear();
  oven.setEnabled(true);
  engine->step();
  EXPECT_EQ(calls(), (Calls{"Oven:onEnable", "Oven:update", "Oven:lateUpdate"}));  // no second start
  oven.setEnabled(true);                                                           // already on: nothing
  EXPECT_EQ(calls().size(), 3u);
}

TEST_F(LifecycleTest, EnabledDuringAnUpdateStartsInTheNextFrameBeforeItsUpdate) {
  addScene("Kitchen", {probeObject("Chef"),
                       {{"name", "Oven"}, {"components", {{{"type", "Probe"}, {"enabled", false}}}}}});
  open("Kitchen");
  engine->step();
  // Enables Oven from Chef's update, in a frame whose start stage has already passed.
  probe("Chef").on["update"] = [](Probe& chef) {
    chef.on.erase("update");
    chef.find("Oven")->get<Probe>()->setEnabled(true);
  };
  calls().clear();
  engine->step();
  // Oven comes after Chef in the scene, yet gets no update in this frame, since it has not
  // started.
  EXPECT_EQ(calls(), (Calls{"Chef:update", "Oven:onEnable", "Chef:lateUpdate"}));
  calls().clear();
  engine->step();
  EXPECT_EQ(calls(),
            (Calls{"Oven:start", "Chef:update", "Oven:update", "Chef:lateUpdate", "Oven:lateUpdate"}));
}

TEST_F(LifecycleTest, ABehaviourOfAHiddenObjectStartsWhenTheObjectIsShown) {
  addScene("Kitchen", {{{"name", "Oven"}, {"active", false}, {"components", {{{"type", "Probe"}}}}}});
  open("Kitchen");
  for (int i = 0; i < 4; ++i) engine->step();
  EXPECT_TRUE(calls().empty());
  must("Oven").setActive(true);
  engine->step();
  // The awake that was held back while hidden comes first, and a single frame then brings the
  // rest.
  EXPECT_EQ(calls(), (Calls{"Oven:awake", "Oven:onEnable", "Oven:start", "Oven:update", "Oven:lateUpdate"}));
  calls().clear();
  must("Oven").setActive(false);
  must("Oven").setActive(true);
  engine->step();
  // Hiding and showing again with no frame in between still makes both calls, but awake and start
  // are not repeated.
  EXPECT_EQ(calls(), (Calls{"Oven:onDisable", "Oven:onEnable", "Oven:update", "Oven:lateUpdate"}));
}

// ---- named operations ----------------------------------------------------------------

class Burner : public engine::Behaviour {
 public:
  // Shares the name Light with Fan, so one invoke can reach two types, while Heat belongs to this
  // type alone and takes a number.
  static void describe(engine::TypeBuilder<Burner>& t) {
    t.op("Light", &Burner::Light).op("Heat", &Burner::Heat);
  }
  // The class name is part of the note, because object and operation alone would not tell the two
  // types apart.
  void Light() { note(object().name() + ":Burner.Light"); }
  void Heat(int level) { note(object().name() + ":Burner.Heat " + std::to_string(level)); }
};

class Fan : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<Fan>& t) { t.op("Light", &Fan::Light).op("Spin", &Fan::Spin); }
  void Light() { note(object().name() + ":Fan.Light"); }
  void Spin(int speed) { note(object().name() + ":Fan.Spin " + std::to_string(speed)); }
};

struct OperationCase {
  const char* op;
  // Empty means that no argument is passed, which is not the same call as passing 0.
  std::optional<int> arg;
  Calls expected;  // empty: a warning and no call
};

// The two calls of Light follow the order of the components on Stove. "light" finds nothing
// because names match by exact case, and an empty name is treated like any unknown one.
const OperationCase kOperationCases[] = {
    {"Light", std::nullopt, {"Stove:Burner.Light", "Stove:Fan.Light"}},
    {"Light", 5, {"Stove:Burner.Light", "Stove:Fan.Light"}},  // the argument is ignored
    {"Heat", 4, {"Stove:Burner.Heat 4"}},
    {"Heat", -7, {"Stove:Burner.Heat -7"}},
    {"Heat", std::nullopt, {"Stove:Burner.Heat 0"}},  // no argument reads 0
    {"Spin", 2, {"Stove:Fan.Spin 2"}},
    {"light", std::nullopt, {}},
    {"Nope", 3, {}},
    {"", std::nullopt, {}},
};

TEST_F(LifecycleTest, InvokeByNameCallsEveryBehaviourOfTheObjectThatOffersIt) {
  engine->registry().add<Burner>("Burner");
  engine->registry().add<Fan>("Fan");
  // Ticker, between the other two, offers no operations and must be passed over. Knob and Other
  // offer the same names as Stove, so a call that strayed to a child or another object would show
  // in the log.
  addScene("Kitchen", {{{"name", "Stove"},
                        {"components", {{{"type", "Burner"}}, {{"type", "Ticker"}}, {{"type", "Fan"}}}},
                        {"children", {{{"name", "Knob"}, {"components", {{{"type", "Burner"}}}}}}}},
                       {{"name", "Other"}, {"components", {{{"type", "Fan"}}}}}});
  open("Kitchen");
  Object& stove = must("Stove");
  for (const OperationCase& c : kOperationCases) {
    SCOPED_TRACE(std::string(c.op) + (c.arg ? " " + std::to_string(*c.arg) : ""));
    calls().clear();
    // Warnings pile up in the engine from case to case, so only the difference counts.
    std::size_t warnings = testing_support::eventsOf(*engine, "warning").size();
    engine->dispatch([&] { stove.invoke(c.op, c.arg); });
    EXPECT_EQ(calls(), c.expected);  // never the child's or another object's
    // offers() has to agree with what invoke did: true exactly when some behaviour was called.
    EXPECT_EQ(stove.offers(c.op), !c.expected.empty());
    auto now = testing_support::eventsOf(*engine, "warning");
    if (c.expected.empty()) {
      // Stops here if the new warning is missing, since the next check reads the last one.
      ASSERT_EQ(now.size(), warnings + 1);
      EXPECT_EQ(now.back().fields.value("text", ""),
                "no operation \"" + std::string(c.op) + "\" on object \"Stove\"");
    } else {
      EXPECT_EQ(now.size(), warnings);
    }
  }
}

}  // namespace
