// Input as behaviours read it in update: pointer edges, touch phases, keys,
// and the main camera's screen-to-world conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_folder.h"

using engine::Key;
using engine::TouchPhase;
using engine::Vec2;
using testing_support::SceneFolder;

namespace {

// Changes device state on the engine's Input, steps one frame and compares what a behaviour saw in
// its update with a short expected text. InputProbe writes that text, with this function supplying
// the words for touch phases, and the fixture keeps one probe alive in an engine that has already
// run a frame. Device calls have to come before the step that should see them, and the rows of a
// table build on each other. The last tests leave devices aside and check the view's conversion
// between screen and world, both ways, for the default view and for a scene's camera.
std::string phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  // Reached only by a value outside the enumerators. With no default label, a compiler can warn
  // when a new phase is not handled above.
  return "?";
}

// Writes down what its update saw, one line a frame.
class InputProbe : public engine::Behaviour {
 public:
  // Rewritten in each update, so they describe the latest frame only.
  std::string pointer, touches, keys;
  bool claimedAtUpdate = false;

  void update() override {
    const engine::Input& in = input();
    Vec2 p = in.pointerPosition();
    // Each flag brings its own trailing space, so a press at 100, 200 reads "down held @100,200"
    // and an idle pointer just "@100,200". The casts drop fractions, so the tables use whole
    // numbers.
    pointer = std::string(in.pointerDown() ? "down " : "") + (in.pointerHeld() ? "held " : "") +
              (in.pointerUp() ? "up " : "") + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    touches.clear();
    for (const engine::Touch& t : in.touches())
      touches += (touches.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + phaseName(t.phase) + "@" +
                 std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y));
    keys.clear();
    // The list fixes the order of the output whatever order the keys were pressed in. The first
    // element spells out std::pair because the bare braces after it give the compiler no type to
    // deduce.
    for (auto [key, name] :
         {std::pair{Key::W, "W"}, {Key::A, "A"}, {Key::Back, "Back"}, {Key::LeftShift, "Shift"}})
      if (in.keyHeld(key)) keys += std::string(keys.empty() ? "" : " ") + name + (in.keyDown(key) ? "!" : "");
    // Read during update, after the input stage in which a system can claim the pointer.
    claimedAtUpdate = in.pointerClaimed();
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = testing_support::makeEngine(folder);
    // The object in the engine owns the probe; the fixture only keeps its address.
    probe = &engine->create("Reader").add<InputProbe>();
    // One frame passes first, so the probe has started before a test touches the devices.
    engine->step();
  }
  engine::Input& devices() { return engine->input(); }

  SceneFolder folder;
  std::unique_ptr<engine::Engine> engine;
  InputProbe* probe = nullptr;
};

TEST_F(InputTest, PointerEdgesLastOneFrame) {
  struct Frame {
    const char* device;  // what the device did before the frame
    Vec2 at;
    const char* seen;
  };
  // Rows run in order on one engine. A row with no device call shows what carries over: held
  // stays, while down and up last a single frame.
  const Frame frames[] = {
      {"", {}, "@0,0"},
      {"press", {100, 200}, "down held @100,200"},
      {"", {}, "held @100,200"},
      {"move", {150, 250}, "held @150,250"},
      {"", {}, "held @150,250"},
      {"release", {160, 260}, "up @160,260"},
      {"", {}, "@160,260"},
      {"move", {10, 20}, "@10,20"},  // hovering moves the position too
      {"press", {30, 40}, "down held @30,40"},
      {"release", {30, 40}, "up @30,40"},
      {"press", {50, 60}, "down held @50,60"},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(n++) + ": " + f.device);
    // Made a string so that == compares the text and not two pointers.
    std::string d = f.device;
    if (d == "press") devices().setPointer(true, f.at);
    if (d == "release") devices().setPointer(false, f.at);
    if (d == "move") devices().movePointer(f.at);
    engine->step();
    EXPECT_EQ(probe->pointer, f.seen);
  }
}

TEST_F(InputTest, TouchesBeginMoveAndEndOnce) {
  struct Frame {
    std::vector<engine::Touch> device;  // what the device reported before the frame
    const char* seen;
  };
  // A finger that reports nothing in a frame is seen as stationary at its last position. An ended
  // or cancelled one is listed for one more frame and then gone.
  const Frame frames[] = {
      {{{1, TouchPhase::Began, {10, 10}}}, "1:began@10,10"},
      {{}, "1:stationary@10,10"},
      {{}, "1:stationary@10,10"},
      {{{1, TouchPhase::Moved, {20, 30}}, {2, TouchPhase::Began, {500, 400}}},
       "1:moved@20,30 2:began@500,400"},
      {{}, "1:stationary@20,30 2:stationary@500,400"},
      {{{1, TouchPhase::Ended, {25, 30}}}, "1:ended@25,30 2:stationary@500,400"},
      {{}, "2:stationary@500,400"},
      {{{2, TouchPhase::Cancelled, {500, 400}}}, "2:cancelled@500,400"},
      {{}, ""},
      // Began and ended between two frames: the frame sees the end only once.
      {{{3, TouchPhase::Began, {1, 1}}, {3, TouchPhase::Ended, {2, 2}}}, "3:ended@2,2"},
      {{}, ""},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(n++));
    // A finger may report several times before the step; in the row for finger 3 the last report
    // is the one seen.
    for (const engine::Touch& t : f.device) devices().setTouch(t.fingerId, t.phase, t.position);
    engine->step();
    EXPECT_EQ(probe->touches, f.seen);
  }
}

TEST_F(InputTest, KeysHeldAndWentDown) {
  struct Frame {
    std::vector<std::pair<Key, bool>> device;
    const char* seen;  // held keys, "!" on the frame one went down
  };
  // The fourth and fifth rows release W and press it again, which earns it a new "!", while A,
  // held throughout, has none.
  const Frame frames[] = {
      {{{Key::W, true}}, "W!"},
      {{}, "W"},
      {{{Key::A, true}}, "W A!"},
      {{{Key::W, false}}, "A"},
      {{{Key::W, true}, {Key::Back, true}}, "W! A Back!"},
      {{{Key::W, false}, {Key::A, false}, {Key::Back, false}}, ""},
      {{{Key::LeftShift, true}, {Key::LeftShift, false}}, ""},  // up again before the frame: missed
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(n++));
    for (auto [key, held] : f.device) devices().setKey(key, held);
    engine->step();
    EXPECT_EQ(probe->keys, f.seen);
  }
}

// Takes the press in the input stage, as the UI does over a button.
class Claimer : public engine::System {
 public:
  explicit Claimer(engine::Engine& e) : engine_(e) {}
  bool claim = false;
  // Acts only on the frame of the press, so holding the button does not renew the claim.
  void input() override {
    if (claim && engine_.input().pointerDown()) engine_.input().claimPointer();
  }

 private:
  engine::Engine& engine_;
};

TEST_F(InputTest, APointerClaimLastsForItsFrame) {
  Claimer& ui = engine->addSystem<Claimer>(*engine);
  devices().setPointer(true, {5, 5});
  engine->step();
  EXPECT_FALSE(probe->claimedAtUpdate);
  // The pointer has to come up first: the claimer waits for a new press, and one still held would
  // give none.
  devices().setPointer(false, {5, 5});
  engine->step();
  ui.claim = true;
  devices().setPointer(true, {5, 5});
  engine->step();
  EXPECT_TRUE(probe->claimedAtUpdate);
  // The claimer is still switched on here, but there is no new press, so an earlier claim must
  // have been dropped by the step.
  engine->step();
  EXPECT_FALSE(probe->claimedAtUpdate);  // still held, but a new frame
}

// ---- screen and world ------------------------------------------------------------------

struct ViewCase {
  Vec2 screen;
  float x, y;  // world
};

// Half the view's height is 5 units, and the width follows from the 1920 by 1080 screen.
constexpr float kHalfWidth = 5.f * 1920.f / 1080.f;  // 8.888...

// Taking the array by reference with its size makes a table of any other length fail to compile.
void expectView(const engine::View& view, const ViewCase (&cases)[7], const std::string& what) {
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(what + ": screen " + std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y));
    engine::Vec3 w = view.screenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.x, 1e-4);
    EXPECT_NEAR(w.y, c.y, 1e-4);
    EXPECT_EQ(w.z, 0.f);
    Vec2 back = view.worldToScreen(w);
    // Looser than above because this is in pixels: at 108 pixels a unit, an error of 1e-4 units is
    // already about 0.01 pixel.
    EXPECT_NEAR(back.x, c.screen.x, 1e-2);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2);
  }
}

TEST_F(InputTest, TheDefaultViewMapsTheReferenceScreenOntoTheWorld) {
  const ViewCase cases[7] = {
      {{960, 540}, 0, 0},              // centre
      {{0, 0}, -kHalfWidth, 5},        // top left
      {{1920, 1080}, kHalfWidth, -5},  // bottom right
      {{1920, 0}, kHalfWidth, 5},      // top right
      {{0, 1080}, -kHalfWidth, -5},    // bottom left
      {{1068, 540}, 1, 0},             // 108 pixels a unit
      {{960, 432}, 0, 1},              // up the screen is up the world
  };
  expectView(engine->view(), cases, "default view");
  // Holds the constant to a number written out by hand, since the cases above use it for their own
  // expected values.
  EXPECT_NEAR(kHalfWidth, 8.8888889f, 1e-5);
}

// Sets up its own folder instead of using the fixture, because the scene is written before the
// engine is made.
TEST(InputView, FollowsTheScenesMainCamera) {
  SceneFolder folder;
  // A half height of 2.5 shows 5 units over 1080 pixels, so 216 pixels a unit.
  folder.addScene("Kitchen", {{"camera", {{"position", {2, 1, -10}}, {"halfHeight", 2.5}}}});
  auto engine = testing_support::makeEngine(folder);
  ASSERT_EQ(engine->openScene("Kitchen"), "");
  // Each point is the camera's position plus an offset: 1176 is 216 pixels right of the centre, so
  // x is 2 + 1 = 3, and 324 is 216 above it, so y is 1 + 1 = 2.
  const ViewCase cases[7] = {
      {{960, 540}, 2, 1},
      {{0, 0}, 2 - kHalfWidth / 2, 1 + 2.5f},
      {{1920, 1080}, 2 + kHalfWidth / 2, 1 - 2.5f},
      {{1920, 0}, 2 + kHalfWidth / 2, 1 + 2.5f},
      {{0, 1080}, 2 - kHalfWidth / 2, 1 - 2.5f},
      {{1176, 540}, 3, 1},  // 216 pixels a unit
      {{960, 324}, 2, 2},
  };
  expectView(engine->view(), cases, "scene camera");

  // Moving the camera moves the view.
  engine->find("Main Camera")->setPosition({-1, 0, -10});
  // Read without a step in between, so the view has to follow the camera at once.
  engine::Vec3 centre = engine->view().screenToWorld({960, 540});
  EXPECT_NEAR(centre.x, -1, 1e-5);
  EXPECT_NEAR(centre.y, 0, 1e-5);
}

}  // namespace
