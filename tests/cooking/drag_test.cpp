// The drag behaviour on small scenes of its own: following the finger with
// the grab offset, going back on release, its events, and the rule that a
// Drag handles only a press it received.
#include <gtest/gtest.h>

#include "cooking/drag.h"
#include "navigation/game_manager1.h"
#include "tests/cooking/cooking_support.h"

namespace {

using cooking_test::near;

// Returns the sounding objects' names in event order, so a test can check the sequence as well as
// the number of sounds.
std::vector<std::string> soundsPlayed(const engine::Engine& e) {
  std::vector<std::string> out;
  for (auto& ev : testing_support::eventsOf(e, "sound")) out.push_back(ev.fields["object"]);
  return out;
}
using nlohmann::json;
using testing_support::SceneFolder;

json box(const std::string& name, engine::Vec3 at, json components) {
  components.push_back({{"type", "BoxCollider"}, {"size", {1, 1, 0.2}}});
  return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

class DragScene : public testing_support::DrivenSceneTest {
 protected:
  // State is reset before the scene loads, because the game manager is a single shared instance
  // and a test may open several scenes in turn.
  void open(const std::vector<json>& objects) {
    cooking_test::resetState();
    drive(testing_support::openObjects(folder_, "Test", objects), {.platform = false});
  }
  // Dereferences without a check, so call it only while the object still has its Drag. Once the
  // knife has cut, look the component up directly, as the knife test does.
  game::Drag& drag(const std::string& name) { return *object(name).get<game::Drag>(); }

  SceneFolder folder_;
};

TEST_F(DragScene, FollowsWithTheGrabOffsetKeepsItsDepthAndGoesBackOnRelease) {
  for (bool byTouch : {false, true}) {
    SCOPED_TRACE(byTouch ? "touch" : "pointer");
    open({box("Box", {1, 2, -1}, {{{"type", "Drag"}}})});
    // One gesture drives both input routes, so they must give the same results. The phase is
    // turned into a std::string because comparing two char pointers would compare addresses. For
    // the pointer, whatever is neither "began" nor "moved" counts as a release.
    auto press = [&](const char* phase, float x, float y) {
      if (byTouch)
        touch(phase, x, y, 4);
      else
        pointer(phase == std::string("began") ? "down" : phase == std::string("moved") ? "move" : "up", x, y);
    };
    // Hidden beforehand, so that the check after the step proves the press itself brings the
    // cursor back.
    engine_->input().setCursorVisible(false);
    press("began", 1.25f, 1.75f);
    step();
    EXPECT_TRUE(engine_->input().cursorVisible());
    // The offset is the box's position less the pointer's point: 1 - 1.25 = -0.25, 2 - 1.75 =
    // 0.25, and -1 - (-10) = 9 in depth.
    EXPECT_TRUE(near(drag("Box").offset, {-0.25f, 0.25f, 9}));  // the pointer's point lies at the camera's z
    EXPECT_TRUE(near(drag("Box").pos, {1, 2, -1}));
    press("moved", -3.25f, 0.75f);
    step();
    // Pointer plus offset: -3.25 - 0.25 = -3.5 and 0.75 + 0.25 = 1. In depth -10 + 9 gives back
    // -1, which is how the box keeps its z.
    EXPECT_TRUE(near(object("Box").position(), {-3.5f, 1, -1}));
    press("moved", 4, -3);
    step();
    EXPECT_TRUE(near(object("Box").position(), {3.75f, -2.75f, -1}));
    // Hidden a second time, since the press has already shown it and the release must be seen to
    // do so on its own.
    engine_->input().setCursorVisible(false);
    press("ended", 4, -3);
    step();
    EXPECT_TRUE(near(object("Box").position(), {1, 2, -1}));
    EXPECT_TRUE(engine_->input().cursorVisible());
    // Released anywhere, nothing else happens: no log line, no request.
    EXPECT_TRUE(testing_support::eventsOf(*engine_, "log").empty());
    EXPECT_TRUE(testing_support::eventsOf(*engine_, "scene-request").empty());
  }
}

// Each listener records what it sees, which fixes the moment it is called: the move listener finds
// the box already at 2, and the up listener finds it already back at 0.
TEST_F(DragScene, EventsAreRaisedAtTheEndOfTheirHandlerAndCanBeRemoved) {
  open({box("Box", {0, 0, 0}, {{{"type", "Drag"}}})});
  game::Drag& d = drag("Box");
  std::vector<std::string> calls;
  engine::Object& o = object("Box");
  d.ActionDownEvent.add([&] { calls.push_back("down " + std::to_string(d.pos.x)); });
  auto move = d.ActionMoveEvent.add([&] { calls.push_back("move " + std::to_string(o.position().x)); });
  d.ActionUpEvent.add([&] { calls.push_back("up " + std::to_string(o.position().x)); });
  auto spare = d.ActionUpEvent.add([&] { calls.push_back("spare"); });
  // Removal goes by the handle that add returned and must leave the other listener of the same
  // event in place: "up" is still recorded, "spare" is not.
  d.ActionUpEvent.remove(spare);
  pointer("down", 0, 0);
  step();
  pointer("move", 2, 0);
  step();
  d.ActionMoveEvent.remove(move);
  // This move still drags the box, but its listener is gone, so no "move 3.000000" may appear in
  // the list.
  pointer("move", 3, 0);
  step();
  pointer("up", 3, 0);
  step();
  EXPECT_EQ(calls, (std::vector<std::string>{"down 0.000000", "move 2.000000", "up 0.000000"}));
}

TEST_F(DragScene, ADragAddedDuringAPressWaitsForTheNextPress) {
  open({box("Box", {0, 0, 0}, {{{"type", "Drag"}}})});
  pointer("down", 0, 0);
  step();
  // As the board does after a stroke: the old one goes, a fresh one comes
  // while the finger is still down.
  engine_->destroy(drag("Box"));
  game::Drag& fresh = object("Box").add<game::Drag>();
  pointer("move", 3, 1);
  // Several steps, so that a Drag which took over the held press late would also be caught. The
  // pointer is already away from the box here.
  step(3);
  EXPECT_TRUE(near(object("Box").position(), {0, 0, 0}));
  pointer("up", 3, 1);
  step();
  EXPECT_TRUE(near(object("Box").position(), {0, 0, 0}));
  EXPECT_TRUE(near(fresh.pos, {0, 0, 0}));
  // The next press is its own.
  pointer("down", 0.5f, 0);
  step();
  pointer("move", 2.5f, 0);
  step();
  // The new press gives the offset 0 - 0.5 = -0.5, so the pointer at 2.5 puts the box at 2.
  EXPECT_TRUE(near(object("Box").position(), {2, 0, 0}));
}

TEST_F(DragScene, TheDriverReportsItsFields) {
  open({box("Box", {1, 0, 0}, {{{"type", "Drag"}}})});
  // A tap presses and releases, so the values read below are those left over from a finished
  // press. The offset 1 - 1.5 = -0.5 is exact in floating point and can be compared without a
  // tolerance.
  send({{"cmd", "tap"}, {"x", 1.5}, {"y", 0}});
  json reply = send({{"cmd", "object"}, {"name", "Box"}});
  json drag;
  // Searched by name, because the reported type is only "Behaviour". The empty default lets
  // entries without a name pass instead of throwing.
  for (const json& c : reply["components"])
    if (c.value("name", "") == "Drag") drag = c;
  ASSERT_TRUE(drag.is_object()) << reply.dump();
  EXPECT_EQ(drag["type"], "Behaviour");
  EXPECT_EQ(drag["screenPoint"], json({0.0, 0.0, 0.0}));
  EXPECT_EQ(drag["offset"][0], -0.5);
  EXPECT_EQ(drag["pos"], json({1.0, 0.0, 0.0}));
  EXPECT_EQ(drag["pos2"], json({0.0, 0.0, 0.0}));
}

// ---- the knife ----------------------------------------------------------------

json slice(const std::string& name, float x, bool armed) {
  // A slice is armed through its collider's enabled flag. At width 1 it covers x - 0.5 to x + 0.5.
  return {{"name", name},
          {"position", {x, 0, 0}},
          {"components", {{{"type", "BoxCollider"}, {"size", {1, 2, 0.2}}, {"enabled", armed}}}}};
}

std::vector<json> knifeScene(bool twoArmed) {
  // The rig's height and the knife's local y cancel out, so the knife starts at world (3, 0, -2).
  // potato5 covers x -0.5 to 0.5 and potato4 covers 0 to 1, which makes 0 to 0.5 the stretch they
  // share.
  return {
      {{"name", "Rig"},
       {"position", {0, 1.892, -2}},
       {"children",
        {box("knif", {3, -1.892f, 0}, {{{"type", "SpriteRenderer"}, {"order", 5}}, {{"type", "Drag"}}})}}},
      slice("potato5", 0, true),
      slice("potato4", 0.5f, twoArmed),
      {{"name", "03"}, {"components", {{{"type", "ParticleEmitter"}}}}},
      {{"name", "cut"}, {"components", {{{"type", "AudioSource"}, {"clip", "sounds/cut.wav"}}}}},
      {{"name", "mc"}, {"components", {{{"type", "AudioSource"}, {"clip", "sounds/mc.wav"}}}}},
  };
}

TEST_F(DragScene, TheKnifeCutsOnlyStrictlyInsideAnArmedSlice) {
  folder_.writeFile("sounds/cut.wav", cooking_test::silentWav(0.2));
  folder_.writeFile("sounds/mc.wav", cooking_test::silentWav(0.2));
  open(knifeScene(false));
  int moves = 0;
  drag("knif").ActionMoveEvent.add([&] { ++moves; });
  // Onto the edge of potato5 (x 0.5, where the disarmed potato4 lies too), then just inside it.
  pointer("down", 3, 0);
  step();
  pointer("move", 0.5f, 0);
  step();
  // The knife's own box overlaps potato5 by now, yet nothing is cut: what counts is the knife's
  // point, and a point on the edge is outside.
  EXPECT_EQ(game::GameManager1::Instance().cut, 0);
  pointer("move", 0.49f, 0.2f);
  step();
  EXPECT_EQ(game::GameManager1::Instance().cut, 1);
  EXPECT_TRUE(testing_support::hasLog(*engine_, "in pan"));
  EXPECT_EQ(object("knif").get<game::Drag>(), nullptr);  // removed after the handler,
  EXPECT_EQ(moves, 2);                                   // whose move event still went out
  // One "knife" line for each of the two moves. The same count at the end shows that the later
  // pointer move no longer reached a Drag.
  EXPECT_EQ(cooking_test::logCount(*engine_, "knife"), 2);
  // The knife no longer follows; the chop runs; without a board, kf warns.
  pointer("move", -5, 0);
  step(30);
  EXPECT_TRUE(near(object("knif").localPosition(), {0.132f, -1.892f, 0}));
  EXPECT_EQ(cooking_test::warnings(*engine_, "kf: no Cutting_br in the scene").size(), 1u);
  EXPECT_EQ(testing_support::eventsOf(*engine_, "emitter").size(), 1u);
  EXPECT_EQ(soundsPlayed(*engine_), (std::vector<std::string>{"cut", "mc"}));
  EXPECT_EQ(cooking_test::logCount(*engine_, "knife"), 2);
}

// At x 0.25 the knife is inside both slices, so a single move must cut twice. Removing the Drag at
// the first cut must not keep the second slice from running.
TEST_F(DragScene, TwoArmedSlicesUnderTheKnifeBothRun) {
  folder_.writeFile("sounds/cut.wav", cooking_test::silentWav(0.2));
  folder_.writeFile("sounds/mc.wav", cooking_test::silentWav(0.2));
  open(knifeScene(true));
  pointer("down", 3, 0);
  step();
  pointer("move", 0.25f, 0);
  step();
  EXPECT_EQ(game::GameManager1::Instance().cut, 2);
  EXPECT_EQ(cooking_test::logCount(*engine_, "in pan"), 2);
  // Both chops end: kf runs twice.
  step(30);
  EXPECT_EQ(cooking_test::warnings(*engine_, "kf: no Cutting_br in the scene").size(), 2u);
  // The two chops run side by side: both cuts sound before either "mc" does.
  EXPECT_EQ(soundsPlayed(*engine_), (std::vector<std::string>{"cut", "cut", "mc", "mc"}));
}

}  // namespace
