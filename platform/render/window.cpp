#include "platform/render/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/canvas.h"
#include "platform/render/process_clock.h"
#include "platform/render/raster_ahead.h"

namespace engine {

namespace {

bool isPhone() {
  const char* platform = SDL_GetPlatform();
  return std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0;
}

}  // namespace

GameWindow::GameWindow(Engine& engine, WindowSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      input_(engine.input()),
      pacer_(engine.settings().fixedDelta) {
  if (settings_.displayHz > 0) settings_.vsync = false;  // the cap paces the frames
  input_.setFocusLossReported(settings_.focusLoss);
  SdlInput::setHints();
  std::optional<RasterAhead> ahead;
#ifndef __EMSCRIPTEN__
  // Opening the window is most of a start: the first frame's art is made meanwhile.
  bool sized = !settings_.fullscreen && !isPhone();
  if (sized && !settings_.rasterCache.empty())
    ahead.emplace(engine_, settings_.width, settings_.height, settings_.rasterCache);
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start SDL video (is there a display?): ") + SDL_GetError();
    return;
  }
  // With no display SDL falls back to drawing nowhere; say so instead,
  // unless that was asked for (SDL_VIDEODRIVER).
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!SDL_getenv("SDL_VIDEODRIVER") && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error_ = "no display to open a window on (DISPLAY is not set); use --headless, or run under Xvfb";
    return;
  }
  // High-DPI: drawn at the screen's own pixels (a phone's browser), input in window units.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullscreen || isPhone()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings_.width, settings_.height, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (settings_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, rflags);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    error_ = std::string("cannot draw into the window: ") + SDL_GetError();
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) vsynced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  if (ahead) ahead->finish();  // before another cache joins the list of live ones
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, engine_);
  renderer_->textures().setDiskCache(settings_.rasterCache);
  if (ahead) ahead->handTo(renderer_->textures());
  if (!renderer_->error().empty()) {
    error_ = renderer_->error();
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  input_.setWindowSize(w, h);
  input_.setPressFilter([this](Vec2 p) { return renderer_->adverts().press(p); });
}

GameWindow::~GameWindow() {
  // Taken down in the reverse of the order they were made, as each was built on the next. The null
  // checks serve a constructor that stopped early.
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      closeRequested_ = true;
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      input_.setWindowSize(e.window.data1, e.window.data2);
    } else {
      input_.handle(e);
    }
  }
}

double GameWindow::measureFrame() {
  Uint64 now = SDL_GetPerformanceCounter();
  double dt = lastCounter_ == 0 ? 1.0 / 60
                                : static_cast<double>(now - lastCounter_) /
                                      static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  return dt;
}

// Does not present, because screenshot must read the picture first.
void GameWindow::drawFrame() {
  renderer_->draw();
  if (settings_.showFrameTime) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", frameTime_ * 1000);
    renderer_->drawCornerText(text);
  }
}

void GameWindow::tick() {
  input_.applyFrame();
  engine_.step();
  input_.syncCursor();
}

void GameWindow::runTicks(int ticks) {
  for (int i = 0; i < ticks && !engine_.quitRequested(); ++i) tick();
}

void GameWindow::show(double realSeconds) {
  frameTime_ = frameTime_ == 0 ? realSeconds : frameTime_ * 0.9 + realSeconds * 0.1;
  drawFrame();
  present();
  ++shown_;
}

void GameWindow::runFrame() {
  tick();
  show(engine_.settings().fixedDelta);
  holdPace();
}

void GameWindow::playFrame() {
  double real = measureFrame();
  runTicks(pacer_.ticksFor(real));
  show(real);
  holdPace();
}

int GameWindow::displayFrame(double realSeconds) {
  owed_ = 0;  // a driven display frame in progress ends here
  int ticks = pacer_.ticksFor(realSeconds);
  runTicks(ticks);
  show(realSeconds > 0 ? realSeconds : 0);
  return ticks;
}

void GameWindow::driveTick() {
  if (settings_.displayHz <= 0) return runFrame();
  double length = 1.0 / settings_.displayHz;
  // A display faster than the ticks shows some frames that hold none.
  while (owed_ == 0) {
    owed_ = pacer_.ticksFor(length);
    if (owed_ == 0) {
      show(measureFrame());
      holdPace();
    }
  }
  tick();
  if (--owed_ > 0) return;
  show(measureFrame());
  holdPace();
}

void GameWindow::holdPace() {
  // Without vsync (a driver, a display that has none, or a cap) hold the
  // pace at the cap, or at about 60 frames a second, unless a driver sets it.
  double target = settings_.displayHz > 0 ? 1.0 / settings_.displayHz : 1.0 / 60;
  Uint64 now = SDL_GetPerformanceCounter();
  if (vsynced_ || (!settings_.vsync && settings_.displayHz <= 0)) {
    paced_ = now;
    return;
  }
  auto due = paced_ + static_cast<Uint64>(target * static_cast<double>(SDL_GetPerformanceFrequency()));
  if (paced_ == 0 || now >= due) {
    paced_ = now;  // late: the cadence starts again from here
    return;
  }
  double wait = static_cast<double>(due - now) / static_cast<double>(SDL_GetPerformanceFrequency());
  SDL_Delay(static_cast<Uint32>(wait * 1000 + 0.5));
  paced_ = due;  // the next frame is due a whole frame after this one was, so the rate holds
}

void GameWindow::present() {
  SDL_RenderPresent(sdlRenderer_);
  if (presented_) return;
  presented_ = true;
  // On the error stream, not in the trace: start-up tests read it.
  std::fprintf(stderr, "biryani: first frame presented %.0f ms after the process started\n",
               msSinceProcessStart());
}

void GameWindow::redraw() {
  drawFrame();
  present();
}

std::string GameWindow::screenshot(const std::string& path, int& width, int& height) {
  drawFrame();
  SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
  // Saved before present, since SDL does not keep the back buffer's contents afterwards. The size
  // is in output pixels, which can exceed the window's units on a high-DPI screen.
  std::string err = saveRendererPng(sdlRenderer_, path);
  present();
  return err;
}

}  // namespace engine
