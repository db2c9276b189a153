// Real device events (as SDL delivers them) reaching the engine's input:
// window pixels mapped to the reference screen, every press seen by a
// frame, touches, and the keys the game knows.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/sdl_input.h"

namespace {

SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMove(int x, int y, bool buttonDown = true) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = buttonDown ? SDL_BUTTON_LMASK : 0;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(bool down, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}

class RealInput : public ::testing::Test {
 protected:
  // One frame as the window runs it: hand the queue over, then step.
  void frame() {
    devices.applyFrame();
    engine.step();
  }
  engine::Engine engine;
  engine::SdlInput devices{engine.input()};
};

TEST_F(RealInput, WindowPixelsMapToTheReferenceScreen) {
  struct Case {
    int windowW, windowH, x, y;
    float refX, refY;
  } cases[] = {
      {1920, 1080, 100, 200, 100, 200},  {1280, 720, 640, 360, 960, 540},
      {1280, 720, 0, 0, 0, 0},           {1280, 1000, 640, 140, 960, 0},  // bars above and below: 140 px each
      {2560, 1080, 320, 1080, 0, 1080},                                   // bars left and right
      {2560, 1080, 100, 500, -220, 500},                                  // over a bar: outside the screen
  };
  for (const Case& c : cases) {
    devices.setWindowSize(c.windowW, c.windowH);
    devices.handle(mouseMove(c.x, c.y));
    frame();
    EXPECT_NEAR(engine.input().pointerPosition().x, c.refX, 0.5) << c.windowW << "x" << c.windowH;
    EXPECT_NEAR(engine.input().pointerPosition().y, c.refY, 0.5) << c.windowW << "x" << c.windowH;
  }
}

TEST_F(RealInput, AQuickClickIsStillAPress) {
  devices.setWindowSize(1280, 720);
  // Down and up arrive between two frames (a fast click, or xdotool).
  devices.handle(mouseButton(true, 640, 360));
  devices.handle(mouseButton(false, 640, 360));
  frame();
  EXPECT_TRUE(engine.input().pointerDown());
  EXPECT_NEAR(engine.input().pointerPosition().x, 960, 0.5);
  frame();
  EXPECT_TRUE(engine.input().pointerUp());
  frame();
  EXPECT_FALSE(engine.input().pointerHeld());
  EXPECT_EQ(devices.pending(), 0u);

  // Other buttons are not the pointer.
  devices.handle(mouseButton(true, 10, 10, SDL_BUTTON_RIGHT));
  frame();
  EXPECT_FALSE(engine.input().pointerHeld());
}

// A finger cannot hover: a move without the button leaves the pointer where
// it is, even one the driver holds down (a window opening or closing under
// the mouse sends such a move at any moment).
TEST_F(RealInput, AMouseMoveWithoutTheButtonLeavesThePointer) {
  devices.setWindowSize(1280, 720);
  engine.input().setPointer(true, {300, 400});
  devices.handle(mouseMove(1000, 600, false));
  frame();
  EXPECT_TRUE(engine.input().pointerDown());
  EXPECT_NEAR(engine.input().pointerPosition().x, 300, 0.5);
  EXPECT_NEAR(engine.input().pointerPosition().y, 400, 0.5);

  // A real drag moves it, press to release.
  engine.input().setPointer(false, {300, 400});
  frame();
  devices.handle(mouseButton(true, 200, 200));
  frame();
  devices.handle(mouseMove(640, 360));
  frame();
  EXPECT_TRUE(engine.input().pointerHeld());
  EXPECT_NEAR(engine.input().pointerPosition().x, 960, 0.5);
  EXPECT_NEAR(engine.input().pointerPosition().y, 540, 0.5);
  devices.handle(mouseButton(false, 640, 360));
  devices.handle(mouseMove(100, 100, false));
  frame();
  EXPECT_TRUE(engine.input().pointerUp());
  EXPECT_NEAR(engine.input().pointerPosition().x, 960, 0.5);
}

TEST_F(RealInput, TouchesAndTheFirstFingerAsPointer) {
  devices.setWindowSize(1280, 720);
  devices.handle(finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
  frame();
  ASSERT_EQ(engine.input().touches().size(), 1u);
  EXPECT_EQ(engine.input().touches()[0].phase, engine::TouchPhase::Began);
  EXPECT_NEAR(engine.input().touches()[0].position.x, 480, 0.5);
  EXPECT_NEAR(engine.input().touches()[0].position.y, 540, 0.5);
  EXPECT_TRUE(engine.input().pointerDown());

  // A second finger joins the list but does not move the pointer.
  devices.handle(finger(SDL_FINGERDOWN, 78, 0.75f, 0.5f));
  devices.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
  frame();
  ASSERT_EQ(engine.input().touches().size(), 2u);
  EXPECT_NE(engine.input().touches()[0].fingerId, engine.input().touches()[1].fingerId);
  EXPECT_NEAR(engine.input().pointerPosition().x, 960, 0.5);

  // The first finger lifts: the pointer goes up; the second stays held.
  devices.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  frame();
  EXPECT_TRUE(engine.input().pointerUp());
  frame();
  ASSERT_EQ(engine.input().touches().size(), 1u);
  EXPECT_EQ(engine.input().touches()[0].phase, engine::TouchPhase::Stationary);

  // A tap shorter than a frame still begins before it ends.
  devices.handle(finger(SDL_FINGERDOWN, 90, 0.1f, 0.1f));
  devices.handle(finger(SDL_FINGERUP, 90, 0.1f, 0.1f));
  frame();
  bool began = false;
  for (auto& t : engine.input().touches()) began |= t.phase == engine::TouchPhase::Began;
  EXPECT_TRUE(began);
  frame();
  bool ended = false;
  for (auto& t : engine.input().touches()) ended |= t.phase == engine::TouchPhase::Ended;
  EXPECT_TRUE(ended);
}

TEST_F(RealInput, KeysTheGameKnows) {
  struct Case {
    SDL_Keycode code;
    engine::Key key;
  } cases[] = {{SDLK_ESCAPE, engine::Key::Back},
               {SDLK_AC_BACK, engine::Key::Back},
               {SDLK_DELETE, engine::Key::Delete},
               {SDLK_w, engine::Key::W},
               {SDLK_a, engine::Key::A},
               {SDLK_s, engine::Key::S},
               {SDLK_d, engine::Key::D},
               {SDLK_l, engine::Key::L},
               {SDLK_LSHIFT, engine::Key::LeftShift}};
  for (const Case& c : cases) {
    devices.handle(key(true, c.code));
    frame();
    EXPECT_TRUE(engine.input().keyDown(c.key)) << SDL_GetKeyName(c.code);
    devices.handle(key(true, c.code, true));  // auto-repeat is not a new press
    frame();
    EXPECT_TRUE(engine.input().keyHeld(c.key));
    EXPECT_FALSE(engine.input().keyDown(c.key));
    devices.handle(key(false, c.code));
    frame();
    EXPECT_FALSE(engine.input().keyHeld(c.key)) << SDL_GetKeyName(c.code);
  }
  devices.handle(key(true, SDLK_q));  // not a game key
  frame();
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
    EXPECT_FALSE(engine.input().keyHeld(static_cast<engine::Key>(k)));
}

TEST_F(RealInput, AnAdvertTakesPressesBeforeTheGame) {
  devices.setWindowSize(1920, 1080);
  devices.setPressFilter([](engine::Vec2 p) { return p.y < 100; });
  devices.handle(mouseButton(true, 500, 50));
  devices.handle(mouseMove(500, 600));
  devices.handle(mouseButton(false, 500, 600));
  frame();
  EXPECT_FALSE(engine.input().pointerHeld());  // a press that got through would hold for this frame
  EXPECT_EQ(devices.pending(), 0u);
  // The next press elsewhere reaches the game.
  devices.handle(mouseButton(true, 500, 600));
  frame();
  EXPECT_TRUE(engine.input().pointerDown());
}

}  // namespace
