// Presses, drags and releases on scene colliders.
#include <gtest/gtest.h>

#include "platform/driver/driver.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/install.h"
#include "platform/physics/pointer_events.h"
#include "tests/physics/physics_helpers.h"

namespace {

using namespace physics_test;
using testing_support::SceneFolder;

// Presses, drags and releases are fed in as driver commands or directly into the input state, and
// a counting behaviour on each object shows who received them. A press picks the nearest collider
// under the pointer and binds to its object, and later drags and the release go there wherever the
// pointer moves. The first frame with the pointer down counts as the press and each further held
// frame as one drag, so the expected numbers follow from the frames run. Counters are not reset
// between the actions of a test.
const json kLog = {{"type", "PointerLog"}};

// The numbers are totals since the scene opened, so an action that must have no effect is checked
// by passing the same totals again.
void expectCalls(engine::Engine& e, const char* name, int down, int drag, int up) {
  auto& log = component<PointerLog>(e, name);
  EXPECT_EQ(log.down, down) << name;
  EXPECT_EQ(log.drag, drag) << name;
  EXPECT_EQ(log.up, up) << name;
}

// A failed ASSERT leaves just this function, so after a refused command the test carries on and
// its later checks may fail as well.
void drive(engine::Driver& d, const json& command) {
  json reply = d.handle(command.dump());
  ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
}

TEST(Pointer, ADragStaysWithThePressedObjectOffIt) {
  SceneFolder folder;
  auto e = openScene(folder, {object("A", {-3, 0, 0}, {box2d(1, 1), kLog}),
                              object("B", {3, 0, 0}, {box3d({1, 1, 1}), kLog})});
  engine::Driver d(*e);
  // The drag ends on top of B, which must still get nothing. Ten frames of movement make ten drag
  // calls on A.
  drive(d, {{"cmd", "drag"}, {"from", {-3, 0}}, {"to", {3, 0}}, {"frames", 10}});
  expectCalls(*e, "A", 1, 10, 1);
  expectCalls(*e, "B", 0, 0, 0);
  EXPECT_EQ(e->system<engine::PointerEvents>()->pressed(), nullptr);

  drive(d, {{"cmd", "tap"}, {"x", 3}, {"y", 0}});  // the 3D box takes presses too
  // A tap is a press and a release with no held frame between them, so the drag count stays at 0.
  expectCalls(*e, "B", 1, 0, 1);
  drive(d, {{"cmd", "tap"}, {"x", 0}, {"y", 0}});  // empty space
  expectCalls(*e, "A", 1, 10, 1);
  expectCalls(*e, "B", 1, 0, 1);
}

// The objects overlap at the centre of the view and differ in depth. The camera looks from
// negative z, so a smaller z is nearer.
TEST(Pointer, TheColliderNearestTheCameraTakesThePress) {
  struct Case {
    const char* name;
    json objects;
    const char* pressed;
  };
  auto flat = [](const char* name, float z) { return object(name, {0, 0, z}, {box2d(1, 1), kLog}); };
  // A 3D box is met at its front face, half a unit before its centre, while a 2D box lies at its
  // own z. A Flat at 0.2 therefore loses to a Solid centred at 0, and a Flat at -1 wins.
  auto solid = [](const char* name, float z) { return object(name, {0, 0, z}, {box3d({1, 1, 1}), kLog}); };
  const Case cases[] = {
      {"3D box in front of a 2D one", {flat("Flat", 1), solid("Solid", 0)}, "Solid"},
      {"2D box in front of a 3D one", {flat("Flat", -1), solid("Solid", 0)}, "Flat"},
      {"2D at z 0.2 behind the 3D box's face at -0.5", {flat("Flat", 0.2f), solid("Solid", 0)}, "Solid"},
      {"the nearer of two 2D ones", {flat("Flat", 2), flat("Solid", -2)}, "Solid"},
      {"the nearest of many 2D ones",
       {flat("Flat", 2), flat("Flat", 3), flat("Solid", -2), flat("Flat", 1), flat("Flat", 4)},
       "Solid"},
      {"a circle among them", {flat("Flat", 2), object("Solid", {0, 0, -3}, {circle(0.5f), kLog})}, "Solid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFolder folder;
    auto e = openScene(folder, c.objects);
    engine::Driver d(*e);
    drive(d, {{"cmd", "tap"}, {"x", 0}, {"y", 0}});
    // Every object is visited because several share the name Flat and a lookup by name would
    // return one of them. This also shows that no second object got the same press.
    e->forEachObject([&](engine::Object& o) {
      int n = o.name() == c.pressed ? 1 : 0;
      auto& log = *o.get<PointerLog>();
      EXPECT_EQ(log.down, n) << o.name();
      EXPECT_EQ(log.up, n) << o.name();
    });
  }
}

TEST(Pointer, APressedObjectThatGoesAwayGetsNothingMore) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    SceneFolder folder;
    auto e = openScene(folder, {object("A", {0, 0, 0}, {box2d(1, 1), kLog})});
    engine::Vec2 at = e->view().worldToScreen({0, 0, 0});
    // The input state is set directly so that the pointer stays down across steps while the object
    // goes away.
    e->input().setPointer(true, at);
    e->step();
    e->step();
    // The first step pressed, the second dragged, and the release is still to come.
    expectCalls(*e, "A", 1, 1, 0);
    // After the destroying round this reference is dead, which is why the later reads of it happen
    // only when the object was deactivated.
    PointerLog& log = component<PointerLog>(*e, "A");
    int drags = log.drag;
    if (destroy)
      e->destroy(*e->find("A"));
    else
      e->find("A")->setActive(false);
    e->step();
    if (!destroy) {
      e->find("A")->setActive(true);
      e->step();
      // The pointer is still held over A when it becomes active again, but the old press must not
      // resume.
      EXPECT_EQ(log.drag, drags);
    }
    e->input().setPointer(false, at);
    e->step();
    if (!destroy) expectCalls(*e, "A", 1, drags, 0);
    // Whichever way the object went, no pressed object may remain after the release.
    EXPECT_EQ(e->system<engine::PointerEvents>()->pressed(), nullptr);
  }
}

TEST(Pointer, OffCollidersAndComponentsGetNoPress) {
  SceneFolder folder;
  json quiet = kLog;
  // The copy keeps the shared kLog unchanged and enabled.
  quiet["enabled"] = false;
  auto e = openScene(folder, {object("Off", {-3, 0, 0}, {box2d(1, 1, {{"enabled", false}}), kLog}),
                              object("Both", {3, 0, 0}, {box2d(1, 1), quiet, kLog})});
  engine::Driver d(*e);
  drive(d, {{"cmd", "tap"}, {"x", -3}, {"y", 0}});
  expectCalls(*e, "Off", 0, 0, 0);
  drive(d, {{"cmd", "tap"}, {"x", 3}, {"y", 0}});
  auto logs = e->find("Both")->getAll<PointerLog>();
  // ASSERT stops the test here if a log is missing, since the indexing below would run past the
  // end.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]->down + logs[0]->up, 0);  // disabled
  // One press and one release. The disabled log on the same object does not keep them from the
  // enabled one.
  EXPECT_EQ(logs[1]->down + logs[1]->up, 2);
}

// Claims every press in the input stage, as the UI does for its widgets.
class Claimer : public engine::System {
 public:
  explicit Claimer(engine::Engine& e) : engine_(e) {}
  void input() override {
    if (on) engine_.input().claimPointer();
  }
  // Lets the test stop the claiming between its two rounds without building a new engine.
  bool on = true;

 private:
  engine::Engine& engine_;
};

// The object is made in code, with no scene folder. One log serves both rounds: the claimed one
// runs first and must leave 0, so exactly 1 after the second also proves that nothing arrived
// late.
TEST(Pointer, APressTheUiClaimedReachesNoCollider) {
  engine::Engine e;
  e.log().setEcho(nullptr);
  Claimer& ui = e.addSystem<Claimer>(e);
  engine::installPhysics(e);
  engine::Object& a = e.create("A");
  a.add<engine::BoxCollider2D>();
  auto& log = a.add<PointerLog>();
  engine::Vec2 at = e.view().worldToScreen({0, 0, 0});
  for (bool claimed : {true, false}) {
    ui.on = claimed;
    e.input().setPointer(true, at);
    // Two steps cover both the press frame and a held frame, so a claim that worked for the first
    // frame alone would be caught on the release.
    e.step();
    e.step();
    e.input().setPointer(false, at);
    e.step();
    EXPECT_EQ(log.down, claimed ? 0 : 1);
    EXPECT_EQ(log.up, claimed ? 0 : 1);
  }
}

// A finger presses, drags and releases as the pointer does, in frames where
// the pointer is neither held nor released.
TEST(Pointer, AFingerPressesDragsAndReleases) {
  struct Case {
    const char* name;
    std::vector<json> commands;  // after the began touch on A and two steps
    int drag, up;
  };
  // Touches are placed in world units on y = 0, the line through A's centre.
  auto touch = [](int id, const char* phase, float x) {
    return json{{"cmd", "touch"}, {"id", id}, {"phase", phase}, {"x", x}, {"y", 0}};
  };
  const json step = {{"cmd", "step"}};
  // Each case starts with one press and one drag already counted. Moving adds a drag and ending
  // adds the release, hence 2 and 1. Cancelling releases without a further drag. Another finger
  // coming and going leaves two more held frames, hence 3 and 0. A pointer pressed elsewhere ends
  // the finger's press, hence 1 and 1.
  const Case cases[] = {
      {"moved, then ended", {touch(1, "moved", 2), step, touch(1, "ended", 2), step}, 2, 1},
      {"cancelled", {touch(1, "cancelled", 0), step}, 1, 1},
      {"another finger's end does not release",
       {touch(2, "began", 9), step, touch(2, "ended", 9), step},
       3,
       0},
      {"the pointer takes over", {{{"cmd", "pointer"}, {"action", "down"}, {"x", 6}, {"y", 0}}, step}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFolder folder;
    auto e = openScene(folder, {object("A", {-3, 0, 0}, {box2d(1, 1), kLog})});
    engine::Driver d(*e);
    drive(d, touch(1, "began", -3));
    drive(d, {{"cmd", "step"}, {"frames", 2}});
    expectCalls(*e, "A", 1, 1, 0);
    // The press position is in screen coordinates and stays where the touch began, so the world
    // point has to be converted before comparing.
    EXPECT_EQ(e->system<engine::PointerEvents>()->pressPosition().x, e->view().worldToScreen({-3, 0, 0}).x);
    for (const json& command : c.commands) drive(d, command);
    expectCalls(*e, "A", 1, c.drag, c.up);
  }
}

TEST(Pointer, AFingerOnEmptySpaceOrWhileThePointerIsHeldPressesNothing) {
  SceneFolder folder;
  auto e = openScene(folder, {object("A", {0, 0, 0}, {box2d(1, 1), kLog})});
  engine::Driver d(*e);
  // A first finger misses; a second one in the same frame hits.
  drive(d, {{"cmd", "touch"}, {"id", 1}, {"phase", "began"}, {"x", 5}, {"y", 0}});
  // Finger 1 missed and so holds no press. It must not keep finger 2 from making one in the same
  // frame.
  drive(d, {{"cmd", "touch"}, {"id", 2}, {"phase", "began"}, {"x", 0}, {"y", 0}});
  drive(d, {{"cmd", "step"}});
  expectCalls(*e, "A", 1, 0, 0);
  drive(d, {{"cmd", "touch"}, {"id", 2}, {"phase", "ended"}, {"x", 0}, {"y", 0}});
  drive(d, {{"cmd", "touch"}, {"id", 1}, {"phase", "ended"}, {"x", 5}, {"y", 0}});
  drive(d, {{"cmd", "step"}});
  // The press and the release fell in neighbouring frames, so there was no held frame to count as
  // a drag.
  expectCalls(*e, "A", 1, 0, 1);
  // With the pointer held elsewhere, a finger on A is the same press seen twice.
  drive(d, {{"cmd", "pointer"}, {"action", "down"}, {"x", 5}, {"y", 0}});
  drive(d, {{"cmd", "touch"}, {"id", 3}, {"phase", "began"}, {"x", 0}, {"y", 0}});
  drive(d, {{"cmd", "step"}, {"frames", 3}});
  // Three frames with finger 3 on A add nothing, because the pointer was already down on empty
  // space.
  expectCalls(*e, "A", 1, 0, 1);
}

}  // namespace
