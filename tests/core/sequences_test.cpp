// Timed sequences and delayed calls: when waits end, starting and stopping
// by name, and what happens when their object goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/call_log.h"
#include "tests/support/scene_folder.h"

using engine::Object;
using engine::Sequence;
using testing_support::calls;
using testing_support::Calls;
using testing_support::countOf;
using testing_support::note;
using testing_support::SceneFolder;

namespace {

// Notes when a sequence's frame is freed.
struct Guard {
  // Each coroutine of Cook keeps a Guard as a local, so the destructor reports the moment its
  // frame is destroyed, even when the sequence was cut off at a co_await and its code never ran to
  // an end.
  std::string name;
  ~Guard() { note(name + " freed"); }
};

// ---- when a wait ends ------------------------------------------------------------

enum class WaitKind { Game, Real, Frames };
// The callback that starts the wait. The point within a frame must not change the result: 0.1 s at
// 60 fps takes 6 frames from any of the three.
enum class StartIn { Awake, Update, LateUpdate };

// Starts one sequence in a chosen frame and notes when it began and resumed.
class Waiter : public engine::Behaviour {
 public:
  WaitKind kind = WaitKind::Game;
  double amount = 0;
  StartIn where = StartIn::Update;
  // Compared in update and lateUpdate only; a start in awake ignores it and happens in frame 0.
  std::int64_t startFrame = 3;
  // -1 means "not yet". The table test steps until resumedAt is no longer negative, so a real
  // frame number must never be negative.
  std::int64_t startedAt = -1, resumedAt = -1;
  double startedTime = 0, resumedTime = 0;

  void awake() override { maybeStart(StartIn::Awake); }
  void update() override { maybeStart(StartIn::Update); }
  void lateUpdate() override { maybeStart(StartIn::LateUpdate); }

 private:
  void maybeStart(StartIn stage) {
    // The frame counter passes startFrame once, so the equality test starts one sequence and no
    // more, although update runs again in later frames.
    if (stage == where && (stage == StartIn::Awake || clock().frame() == startFrame)) startSequence(Run());
  }
  Sequence Run() {
    // Written before the first co_await, in the same frame as the call to startSequence; the tests
    // rely on that when they compare startedAt with the starting frame.
    startedAt = clock().frame();
    startedTime = clock().time();
    switch (kind) {
      case WaitKind::Game:
        co_await engine::wait(amount);
        break;
      case WaitKind::Real:
        co_await engine::waitRealtime(amount);
        break;
      case WaitKind::Frames:
        // amount is shared by the three kinds, so a frame count arrives as a double and is cut to
        // a whole number here.
        co_await engine::waitFrames(static_cast<int>(amount));
        break;
    }
    resumedAt = clock().frame();
    resumedTime = clock().time();
  }
};

// One row of the table: a frame length, a wait, the callback that starts it, and the distance in
// frames expected between start and resumption.
struct WaitCase {
  const char* name;
  double dt;
  WaitKind kind;
  double amount;
  StartIn where;
  int frames;  // how many frames after the one it started in it resumes
};

constexpr double k60 = 1.0 / 60.0;

// The count is the first whole number of frames whose summed length reaches the wait, and at least
// 1. At 60 fps 0.02 s is more than 1/60 (0.0167) but less than 2/60 (0.0333), so 2 frames; 0.12 s
// at 0.05 s a frame needs 3, as two make just 0.10. Zero and negative waits still give up the
// current frame.
const WaitCase kWaitCases[] = {
    {"0.1 s at 60 fps", k60, WaitKind::Game, 0.1, StartIn::Update, 6},
    {"0.1 s started in lateUpdate", k60, WaitKind::Game, 0.1, StartIn::LateUpdate, 6},
    {"0.1 s started in awake", k60, WaitKind::Game, 0.1, StartIn::Awake, 6},
    {"0 s lasts until the next frame", k60, WaitKind::Game, 0, StartIn::Update, 1},
    {"a negative wait lasts until the next frame", k60, WaitKind::Game, -1, StartIn::Update, 1},
    {"less than a frame", k60, WaitKind::Game, 0.001, StartIn::Update, 1},
    {"exactly one frame", k60, WaitKind::Game, k60, StartIn::Update, 1},
    {"a little over one frame", k60, WaitKind::Game, 0.02, StartIn::Update, 2},
    {"one second", k60, WaitKind::Game, 1.0, StartIn::Update, 60},
    {"0.5 s at 30 fps", 1.0 / 30, WaitKind::Game, 0.5, StartIn::Update, 15},
    {"0.1 s at 20 fps", 0.05, WaitKind::Game, 0.1, StartIn::Update, 2},
    {"0.12 s at 20 fps", 0.05, WaitKind::Game, 0.12, StartIn::Update, 3},
    {"real 0.3 s", k60, WaitKind::Real, 0.3, StartIn::Update, 18},
    {"real 0 s", k60, WaitKind::Real, 0, StartIn::Update, 1},
    {"real 0.1 s at 20 fps", 0.05, WaitKind::Real, 0.1, StartIn::LateUpdate, 2},
    {"next frame", k60, WaitKind::Frames, 1, StartIn::Update, 1},
    {"next frame from lateUpdate", k60, WaitKind::Frames, 1, StartIn::LateUpdate, 1},
    {"next frame from awake", k60, WaitKind::Frames, 1, StartIn::Awake, 1},
    {"three frames", k60, WaitKind::Frames, 3, StartIn::Update, 3},
    {"zero frames lasts until the next frame", k60, WaitKind::Frames, 0, StartIn::Update, 1},
};

TEST(SequencesWait, ResumesInTheFirstFrameWhoseTimeHasReachedTheEnd) {
  for (const WaitCase& c : kWaitCases) {
    SCOPED_TRACE(c.name);
    SceneFolder folder;
    // The frame length belongs to the engine, so each row gets an engine of its own, which also
    // restarts the frame count at 0.
    auto engine = testing_support::makeEngine(folder, {.dt = c.dt});
    // Hidden while the fields are set, so that awake sees them.
    Object& o = engine->create("Waiter");
    o.setActive(false);
    Waiter& w = o.add<Waiter>();
    w.kind = c.kind;
    w.amount = c.amount;
    w.where = c.where;
    // Activation is what runs awake. For the Awake rows the sequence therefore starts here, in
    // frame 0, before the first step.
    o.setActive(true);
    std::int64_t startFrame = c.where == StartIn::Awake ? 0 : w.startFrame;
    // The bound turns a wait that never ends into a failed expectation instead of a hang. The
    // longest row needs 63 steps: a start in frame 3 and 60 frames of waiting.
    for (int i = 0; i < 200 && w.resumedAt < 0; ++i) engine->step();
    ASSERT_EQ(w.startedAt, startFrame);
    EXPECT_EQ(w.resumedAt, startFrame + c.frames);
    if (c.kind == WaitKind::Game) {
      // The first frame whose time has reached the end, and no later.
      EXPECT_GE(w.resumedTime, w.startedTime + c.amount - engine::kTimeEpsilon);
      // One frame earlier must have been too early: for 0.1 s at 60 fps the frame before stood at
      // 5/60, about 0.083 s. Rows of one frame are left out because the frame before is the
      // starting frame itself, and for a wait of 0 its time has already reached the end.
      if (c.frames > 1) {
        EXPECT_LT(w.resumedTime - c.dt, w.startedTime + c.amount - engine::kTimeEpsilon);
      }
    }
    // A sequence that ran to its end must leave the scheduler's count, not just stop resuming.
    EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
  }
}

TEST(SequencesWait, GameTimeAndRealTimeWaitsCountTheirOwnClock) {
  SceneFolder folder;
  auto engine = testing_support::makeEngine(folder);
  Waiter& game = engine->create("Game").add<Waiter>();
  Waiter& real = engine->create("Real").add<Waiter>();
  // Setting the fields after add is early enough here, because both sequences start in update of
  // frame 1 and not in awake.
  game.amount = real.amount = 0.1;
  real.kind = WaitKind::Real;
  game.startFrame = real.startFrame = 1;
  engine->step();
  ASSERT_EQ(game.startedAt, 1);
  ASSERT_EQ(real.startedAt, 1);
  // Game time stands still while real time goes on.
  for (int i = 0; i < 6; ++i) engine->step(0, k60);
  // The six steps passed 0 as the game delta and 1/60 as the real one. Frame 7 is therefore 0.1
  // real seconds after frame 1, while the game wait has not advanced at all.
  EXPECT_EQ(game.resumedAt, -1);
  EXPECT_EQ(real.resumedAt, 7);
  // Frames 8 to 13 supply the 6/60 s of game time still owed, so the game wait ends in frame 13,
  // six frames after the real one.
  for (int i = 0; i < 6; ++i) engine->step();
  EXPECT_EQ(game.resumedAt, 13);
}

// ---- starting, stopping, and the end of the object ---------------------------------

class Cook : public engine::Behaviour {
 public:
  // The name Begin hands to startSequence. The fixture overwrites it before each start, so one
  // operation can start any of the sequences, or ask for one that does not exist.
  std::string sequenceName = "Simmer";
  int simmers = 0, stirs = 0;

  void fields(engine::FieldVisitor& v) override { v("sequence", sequenceName); }
  static void describe(engine::TypeBuilder<Cook>& t) {
    // Two separate tables: op names are what invoke calls, sequence names are what startSequence
    // looks up. A coroutine missing from the second could not be started by its name.
    t.op("Begin", &Cook::Begin)
        .op("StopStir", &Cook::StopStir)
        .op("StopAll", &Cook::StopAll)
        .sequence("Simmer", &Cook::Simmer)
        .sequence("Stir", &Cook::Stir)
        .sequence("Countdown", &Cook::Countdown)
        .sequence("Vanish", &Cook::Vanish);
  }
  void Begin() { startSequence(sequenceName); }
  void StopStir() { stopSequence("Stir"); }
  void StopAll() { stopAllSequences(); }

  // Has no exit of its own. It ends when the scheduler destroys its frame, and the Guard's note is
  // the evidence; simmers counts one resumption per frame.
  Sequence Simmer() {
    Guard guard{"simmer"};
    for (;;) {
      co_await engine::nextFrame();
      note("simmer " + std::to_string(++simmers));
    }
  }
  Sequence Stir() {
    Guard guard{"stir"};
    for (;;) {
      // 0.05 s is three frames at 60 fps, and the next wait begins at the resumption, so stirs
      // fall 3, 6, 9 frames after the start. Several tests depend on that rhythm.
      co_await engine::wait(0.05);
      note("stir " + std::to_string(++stirs));
    }
  }
  // Stops itself on the third frame.
  Sequence Countdown() {
    // The frame cannot be freed while its own code is running, so the note about being freed comes
    // after "stopped itself".
    Guard guard{"countdown"};
    for (int i = 1;; ++i) {
      co_await engine::nextFrame();
      note("tick " + std::to_string(i));
      if (i == 3) {
        // The call returns and the rest of the body goes on to the next co_await. The loop has no
        // break, so the stop alone keeps "tick 4" out of the log.
        stopSequence("Countdown");
        note("stopped itself");
      }
    }
  }
  // Destroys its own object, then waits for a frame that never comes.
  Sequence Vanish() {
    Guard guard{"vanish"};
    co_await engine::nextFrame();
    // Called from inside a running sequence, the destruction is put off: the object stays alive
    // and can be found by name until this resumption is over, which the next note records.
    destroy(object());
    note(std::string("after destroy: alive=") + (object().alive() ? "1" : "0") +
         " found=" + (find(object().name()) == &object() ? "1" : "0"));
    co_await engine::nextFrame();
    // Must not run. The sequence is suspended above when its object goes, and its frame is freed
    // instead of resumed.
    note("vanish resumed");
  }
};

class SequencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log outlives a single test, and several tests compare it whole, so leftovers would break
    // them.
    calls().clear();
    engine = testing_support::makeEngine(folder);
    // The scene below names its component type as "Cook", so the type has to be registered before
    // the scene is opened.
    engine->registry().add<Cook>("Cook");
    folder.addScene("Kitchen", {{"objects", {{{"name", "Chef"}, {"components", {{{"type", "Cook"}}}}}}}});
    folder.addScene("Dining", {{"objects", {{{"name", "Table"}}}}});
    // Both calls answer with an error text; the empty string means success.
    ASSERT_EQ(engine->readProject(), "");
    ASSERT_EQ(engine->openScene("Kitchen"), "");
    // Borrowed pointers into the engine's scene. Tests that destroy the object or the behaviour
    // judge the outcome by the log and the scheduler afterwards, not through the pointer that went
    // away.
    chef = engine->find("Chef");
    cook = chef->get<Cook>();
  }
  // Starts a sequence the way an outside caller would: by operation name, inside dispatch, between
  // two steps. The first nextFrame then ends in the following step.
  void begin(const std::string& name) {
    cook->sequenceName = name;
    engine->dispatch([&] { chef->invoke("Begin"); });
  }
  void call(const char* op) {
    engine->dispatch([&] { chef->invoke(op); });
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step();
  }

  // Declared before the engine and so destroyed after it; the scene files outlast the engine that
  // reads them.
  SceneFolder folder;
  std::unique_ptr<engine::Engine> engine;
  Object* chef = nullptr;
  Cook* cook = nullptr;
};

TEST_F(SequencesTest, TypesListTheirSequencesAndStartThemByName) {
  const engine::TypeInfo* info = engine->registry().find("Cook");
  ASSERT_NE(info, nullptr);
  for (const char* name : {"Simmer", "Stir", "Countdown", "Vanish"})
    EXPECT_EQ(info->sequences.count(name), 1u) << name;

  begin("Simmer");
  EXPECT_EQ(engine->scheduler().runningSequences(), 1u);
  steps(3);
  EXPECT_EQ(cook->simmers, 3);

  // An unknown name starts nothing: the count stays at 1 for the simmer, and one warning names
  // both the sequence and the type.
  begin("Boil");
  EXPECT_EQ(engine->scheduler().runningSequences(), 1u);
  auto warnings = testing_support::eventsOf(*engine, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].fields.value("text", ""), "no sequence \"Boil\" on Cook");
}

TEST_F(SequencesTest, StopSequenceStopsOnlyTheNamedOne) {
  begin("Simmer");
  begin("Stir");
  // Six frames give six simmers and, at three frames a wait, two stirs.
  steps(6);
  EXPECT_EQ(cook->simmers, 6);
  EXPECT_EQ(cook->stirs, 2);
  call("StopStir");
  EXPECT_EQ(countOf("stir freed"), 1);  // its frame is freed at once
  // The stir would have been due twice more in these six frames, so an unchanged count shows that
  // the stop held while the simmer went on.
  steps(6);
  EXPECT_EQ(cook->simmers, 12);
  EXPECT_EQ(cook->stirs, 2);
  EXPECT_EQ(engine->scheduler().runningSequences(), 1u);

  call("StopAll");
  steps(2);
  EXPECT_EQ(cook->simmers, 12);
  EXPECT_EQ(countOf("simmer freed"), 1);
  EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
}

TEST_F(SequencesTest, ADisabledBehavioursSequencesKeepRunning) {
  begin("Simmer");
  steps(2);
  // Disabling a behaviour is not stopping it: the count must go on from 2 to 5 over the next three
  // frames.
  cook->setEnabled(false);
  steps(3);
  EXPECT_EQ(cook->simmers, 5);
}

TEST_F(SequencesTest, DestroyingTheObjectMidWaitEndsItsSequences) {
  begin("Simmer");
  begin("Stir");
  steps(4);
  // The first stir came in the third frame and the next is due in the sixth, so after four steps
  // the wait is under way.
  ASSERT_EQ(cook->stirs, 1);
  // With the log emptied, the two frees should be its only entries, and any later resumption would
  // show as a third.
  calls().clear();
  engine->destroy(*chef);  // in the middle of the stir's wait
  EXPECT_EQ(countOf("simmer freed"), 1);
  EXPECT_EQ(countOf("stir freed"), 1);
  steps(10);
  EXPECT_EQ(calls().size(), 2u) << ::testing::PrintToString(calls());  // nothing resumed
  EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
}

TEST_F(SequencesTest, DestroyingTheBehaviourAloneEndsItsSequences) {
  begin("Simmer");
  steps(2);
  // Destroys the component and leaves its object alone. The frame is gone by the time dispatch
  // returns, before another step.
  engine->dispatch([&] { engine->destroy(*cook); });
  EXPECT_EQ(countOf("simmer freed"), 1);
  steps(3);
  // Two simmers were noted before the destruction, so "simmer 3" is what a stray resumption would
  // have written.
  EXPECT_EQ(countOf("simmer 3"), 0);
  EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
  EXPECT_TRUE(chef->alive());
}

// The coroutine frame keeps references, not copies, so both the engine and the target must still
// exist when it resumes one frame later.
Sequence destroyAfterAFrame(engine::Engine& e, Object& target) {
  co_await engine::nextFrame();
  e.destroy(target);
}

TEST_F(SequencesTest, ASequenceDestroyedEarlierInTheSameFrameDoesNotResume) {
  Object& second = engine->create("Second");
  second.add<Cook>();
  // Listed before the second cook's simmer, and due in the same frame.
  engine->scheduler().startSequence(*cook, destroyAfterAFrame(*engine, second), "destroy");
  // The destroying sequence belongs to the first cook, so it survives the end of the second
  // object. Being started first, it is resumed before this simmer.
  engine->dispatch([&] { second.invoke("Begin"); });
  EXPECT_EQ(engine->scheduler().runningSequences(), 2u);
  steps(1);
  EXPECT_EQ(engine->find("Second"), nullptr);
  // No "simmer 1": the scheduler must notice, midway through its pass over the frame's due
  // sequences, that this one's owner has gone.
  EXPECT_EQ(calls(), (Calls{"simmer freed"}));
  steps(2);
  EXPECT_EQ(calls(), (Calls{"simmer freed"}));
  EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
}

TEST_F(SequencesTest, ASequenceThatStopsItselfEndsSafely) {
  begin("Countdown");
  steps(6);
  EXPECT_EQ(calls(), (Calls{"tick 1", "tick 2", "tick 3", "stopped itself", "countdown freed"}));
  EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
}

TEST_F(SequencesTest, ASequenceThatDestroysItsOwnObjectEndsSafely) {
  // A second sequence on the same object shows that the destruction ends the others too, not just
  // the one that asked for it.
  begin("Simmer");
  begin("Vanish");
  steps(1);
  // The rest of the resumption still saw the object; it went before the frame ended.
  EXPECT_EQ(countOf("after destroy: alive=1 found=1"), 1);
  EXPECT_EQ(engine->find("Chef"), nullptr);
  EXPECT_EQ(countOf("vanish freed"), 1);
  EXPECT_EQ(countOf("simmer freed"), 1);
  steps(3);
  EXPECT_EQ(countOf("vanish resumed"), 0);
  EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
}

TEST_F(SequencesTest, AKeptObjectsSequencesRunOnAfterASceneLoad) {
  begin("Simmer");
  steps(2);
  chef->keepAcrossLoads();
  // Asks for the load and returns; the scene changes in the course of the next step, which is why
  // the name is checked after steps(1).
  engine->loadScene("Dining");
  steps(1);
  ASSERT_EQ(engine->sceneName(), "Dining");
  steps(2);
  // 2 before the load, 1 in the frame of the load and 2 after it: no frame is lost and none is
  // counted twice.
  EXPECT_EQ(cook->simmers, 5);
  EXPECT_EQ(countOf("simmer freed"), 0);
}

TEST_F(SequencesTest, AnotherObjectsSequencesEndWithTheSceneItBelongedTo) {
  begin("Simmer");
  steps(2);
  engine->loadScene("Dining");
  steps(1);
  // Without keepAcrossLoads the object goes with its scene, and its suspended frame is freed in
  // the same step.
  EXPECT_EQ(countOf("simmer freed"), 1);
  EXPECT_EQ(engine->scheduler().runningSequences(), 0u);
}

// ---- delayed calls ---------------------------------------------------------------------

class Oven : public engine::Behaviour {
 public:
  float delay = 0.1f;
  std::string operation = "Ding";
  int dings = 0;
  std::int64_t dingFrame = -1;

  static void describe(engine::TypeBuilder<Oven>& t) {
    // A delayed call is found by operation name, so Ding and Other must be listed here before Bake
    // can schedule them.
    t.op("Bake", &Oven::Bake).op("Ding", &Oven::Ding).op("Cancel", &Oven::Cancel).op("Other", &Oven::Other);
  }
  // Reads both fields at the moment of the call. Changing operation later leaves a call already
  // scheduled as it was, which the cancelling test uses.
  void Bake() { invokeLater(operation, delay); }
  void Ding() {
    ++dings;
    dingFrame = clock().frame();
    note("Oven.Ding");
  }
  void Cancel() { cancelInvoke("Ding"); }
  // Leaves no trace when it runs; the test sees that it ran because the call is no longer pending.
  void Other() {}
  bool pending(const char* op) const { return isInvoking(op); }
};

// Offers the same operation, to show a delayed call goes only to the asker.
class Bell : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<Bell>& t) { t.op("Ding", &Bell::Ding); }
  void Ding() { note("Bell.Ding"); }
};

class SequencesDelayedCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    engine = testing_support::makeEngine(folder);
    engine->registry().add<Oven>("Oven");
    engine->registry().add<Bell>("Bell");
    kitchen = &engine->create("Kitchen");
    oven = &kitchen->add<Oven>();
    kitchen->add<Bell>();
    // Moves the clock off frame 0, so the tests measure delays from the frame of the request and
    // not from the start of the engine.
    for (int i = 0; i < 3; ++i) engine->step();
  }
  void call(const char* op) {
    engine->dispatch([&] { kitchen->invoke(op); });
  }

  SceneFolder folder;
  std::unique_ptr<engine::Engine> engine;
  Object* kitchen = nullptr;
  Oven* oven = nullptr;
};

TEST_F(SequencesDelayedCallsTest, RunsOnceAfterTheGameSecondsOnTheBehaviourThatAsked) {
  struct Case {
    float delay;
    int frames;
  };
  // The same rounding up to whole frames as for waits: 0.5 s is 30 frames, and 0 still takes one.
  // 0.1f is slightly more than 0.1, yet must not slip into a seventh frame.
  for (Case c : {Case{0.1f, 6}, Case{0.f, 1}, Case{0.5f, 30}, Case{0.01f, 1}}) {
    SCOPED_TRACE(c.delay);
    calls().clear();
    oven->delay = c.delay;
    std::int64_t asked = engine->clock().frame();
    call("Bake");
    EXPECT_TRUE(oven->pending("Ding"));
    // 40 steps outlast the longest delay of 30 and leave room for a second ding to show up if the
    // call repeated.
    for (int i = 0; i < 40; ++i) engine->step();
    EXPECT_EQ(calls(), (Calls{"Oven.Ding"}));  // once, and not on the bell
    EXPECT_EQ(oven->dingFrame, asked + c.frames);
    EXPECT_FALSE(oven->pending("Ding"));
  }
}

TEST_F(SequencesDelayedCallsTest, CancelledByName) {
  call("Bake");
  engine->step();
  // Schedules a second call under another name beside the first, so that cancelling "Ding" can be
  // seen to leave "Other" waiting.
  oven->operation = "Other";
  call("Bake");
  call("Cancel");
  EXPECT_FALSE(oven->pending("Ding"));
  EXPECT_TRUE(oven->pending("Other"));
  for (int i = 0; i < 20; ++i) engine->step();
  EXPECT_EQ(oven->dings, 0);
  EXPECT_FALSE(oven->pending("Other"));  // it ran
}

TEST_F(SequencesDelayedCallsTest, AnUnknownOperationWarnsAndSchedulesNothing) {
  oven->operation = "Roast";
  call("Bake");
  EXPECT_FALSE(oven->pending("Roast"));
  auto warnings = testing_support::eventsOf(*engine, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  // Looks for part of the text, so the wording around the quoted name is free to change.
  EXPECT_NE(warnings[0].fields.value("text", "").find("no operation \"Roast\""), std::string::npos)
      << warnings[0].fields.dump();
}

TEST_F(SequencesDelayedCallsTest, NoCallForABehaviourThatWasDestroyed) {
  call("Bake");
  engine->step();
  // One frame into a wait of six, so the call is still pending when both the oven and the bell go
  // away.
  engine->destroy(*kitchen);
  for (int i = 0; i < 20; ++i) engine->step();
  EXPECT_TRUE(calls().empty());
}

}  // namespace
