// The game in a window: SDL's window and renderer, real input, and one
// frame at a time (hand input over, step the engine, draw, present).
#pragma once

#include <memory>
#include <string>

#include "platform/core/tick_pacer.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_input.h"

struct SDL_Window;

namespace engine {

class Engine;

struct WindowSettings {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;           // off when a driver sets the pace
  bool showFrameTime = false;  // --fps
  int displayHz = 0;           // --display-hz: a cap on displayed frames a second (0: the display's own)
  bool focusLoss = true;       // losing the focus reaches the game (off when a driver sets the pace)
  std::string title = "Biryani";
  // SVG rasters kept here between runs (empty: memory only); the first
  // frame's are made while the window opens.
  std::string rasterCache;
};

class GameWindow {
 public:
  GameWindow(Engine& engine, WindowSettings settings);  // check error() afterwards
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  const std::string& error() const { return error_; }

  // Reads every waiting SDL event: input is queued for the next frame,
  // resizes take effect, a close is noted.
  void pollEvents();
  bool closeRequested() const { return closeRequested_; }

  // Real seconds since the last call (the first call: one 60th).
  double measureFrame();

  // One simulation tick: the queued input, then engine.step().
  void tick();
  // One displayed frame of play: the ticks the real time since the last
  // one holds (0 to TickPacer::kMaxTicks), then one draw, paced to
  // displayHz (or about 60 without vsync).
  void playFrame();
  // One displayed frame of the given real length: its ticks, then one
  // draw; the ticks run (the driver's "display").
  int displayFrame(double realSeconds);
  // One tick and its draw (a driver sets the pace, one tick a step).
  void runFrame();
  // One tick for a driver. With displayHz the window shows what that
  // display would: each displayed frame holds 1/displayHz of real time,
  // runs the ticks that holds (one per call) and is drawn once they are
  // done, at the display's pace. Without it, runFrame().
  void driveTick();
  long long framesShown() const { return shown_; }  // frames drawn after ticks (not redraws)
  // Draws and presents without stepping (the driver is waiting for a command).
  void redraw();
  // A PNG of the whole window as it is drawn now, bars and all; sets the
  // size taken. The error message, or empty.
  std::string screenshot(const std::string& path, int& width, int& height);

  Renderer& renderer() { return *renderer_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  void drawFrame();
  void present();  // notes the first one
  void runTicks(int ticks);
  void show(double realSeconds);  // draw and present a frame that took realSeconds
  void holdPace();

  Engine& engine_;
  WindowSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  SdlInput input_;
  std::string error_;
  bool closeRequested_ = false;
  bool vsynced_ = false;
  unsigned long long lastCounter_ = 0;
  double frameTime_ = 0;  // smoothed, for --fps
  TickPacer pacer_;
  int owed_ = 0;                  // ticks the driven displayed frame still holds
  unsigned long long paced_ = 0;  // when the last paced frame was let go
  bool presented_ = false;
  long long shown_ = 0;
};

}  // namespace engine
