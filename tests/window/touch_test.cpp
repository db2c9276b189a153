// Fingers on a letterboxed window: real SDL finger events, converted by
// SDL's renderer as they arrive, must land where the finger is. The main
// menu in windows of phone shapes other than 16:9, played by touch alone.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"
#include "platform/render/letterbox.h"
#include "platform/render/window.h"
#include "tests/render/display.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;

class Touch : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = std::make_unique<render_test::Xvfb>();
    if (!xvfb_->error().empty()) {
      if (render_test::xvfbOptional()) GTEST_SKIP() << "BIRYANI_NO_XVFB=1: " << xvfb_->error();
      FAIL() << "the touch tests need Xvfb: " << xvfb_->error();
    }
    setenv("DISPLAY", xvfb_->display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // The game on the main menu in a window of the given size.
  void open(int width, int height) {
    engine::EngineSettings settings;
    settings.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
    engine_ = std::make_unique<engine::Engine>(settings);
    engine_->log().setEcho(nullptr);
    engine::installPlatform(*engine_);
    game::registerGame(*engine_);
    ASSERT_EQ(engine_->readProject(), "");
    engine_->prefs().open((fs::path(folder_.path()) / (std::to_string(width) + ".json")).string(),
                          &engine_->log());
    ASSERT_EQ(engine_->openScene("MainMenu"), "");
    engine::WindowSettings window;
    window.width = width;
    window.height = height;
    window.vsync = false;
    window_ = std::make_unique<engine::GameWindow>(*engine_, window);
    ASSERT_EQ(window_->error(), "");
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    driver_ = std::make_unique<engine::Driver>(*engine_);
  }
  void TearDown() override {
    driver_.reset();
    window_.reset();
    engine_.reset();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->pollEvents();
      window_->runFrame();
    }
  }

  // Where an object sits on the reference screen.
  engine::Vec2 onScreen(const std::string& name) {
    nlohmann::json reply = driver_->handle(nlohmann::json{{"cmd", "object"}, {"name", name}}.dump());
    EXPECT_TRUE(reply.value("found", false)) << name;
    return {reply["screen"][0], reply["screen"][1]};
  }

  // A finger event as a touch screen sends it: normalised to the window.
  void finger(Uint32 type, engine::Vec2 reference) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
    engine::Vec2 at = engine::Letterbox::fit(w, h).toOutput(reference);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 5;
    e.tfinger.x = at.x / static_cast<float>(w);
    e.tfinger.y = at.y / static_cast<float>(h);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    e.tfinger.windowID = SDL_GetWindowID(window_->sdlWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // Down on the object, a small slide, up; the game must see the finger
  // where it was put.
  void tap(const std::string& name) {
    engine::Vec2 at = onScreen(name);
    finger(SDL_FINGERDOWN, at);
    frames(1);
    const engine::Input& input = engine_->input();
    EXPECT_TRUE(input.pointerDown()) << name;
    EXPECT_NEAR(input.pointerPosition().x, at.x, 2) << name;
    EXPECT_NEAR(input.pointerPosition().y, at.y, 2) << name;
    EXPECT_EQ(input.touches().size(), 1u) << name;
    if (!input.touches().empty()) {
      EXPECT_NEAR(input.touches()[0].position.x, at.x, 2) << name;
      EXPECT_NEAR(input.touches()[0].position.y, at.y, 2) << name;
    }
    engine::Vec2 slid{at.x + 4, at.y + 3};
    finger(SDL_FINGERMOTION, slid);
    frames(1);
    EXPECT_NEAR(input.pointerPosition().x, slid.x, 2) << name;
    EXPECT_NEAR(input.pointerPosition().y, slid.y, 2) << name;
    finger(SDL_FINGERUP, slid);
    frames(1);
    EXPECT_TRUE(input.pointerUp()) << name;
  }

  void playBothShapes() {
    struct Shape {
      const char* what;
      int width, height;
    } shapes[] = {{"4:3, bars above and below", 1024, 768}, {"19.5:9, bars left and right", 1560, 720}};
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(shape.what);
      open(shape.width, shape.height);
      if (HasFatalFailure()) return;
      frames(30);
      ASSERT_TRUE(engine_->find("PrivacyPanel")->activeInHierarchy());

      tap("accept");
      frames(30);
      EXPECT_EQ(engine_->prefs().get("accept"), 1);
      EXPECT_FALSE(engine_->find("PrivacyPanel")->activeInHierarchy());

      // A button in the corner, far from the centre: the policy's address.
      tap("privacy-policy");
      frames(30);
      EXPECT_EQ(testing_support::eventsOf(*engine_, "url").size(), 1u);

      // Then play: the loading scene follows.
      tap("play");
      for (int i = 0; i < 180 && engine_->sceneName() != "Loading_br"; ++i) frames(1);
      EXPECT_EQ(engine_->sceneName(), "Loading_br");
      TearDown();
    }
  }

  std::unique_ptr<render_test::Xvfb> xvfb_;
  testing_support::SceneFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::GameWindow> window_;
  std::unique_ptr<engine::Driver> driver_;
};

// In a child process that ends without the exit-time leak check: the X and
// GL libraries keep a few blocks to the end, which is no fault of the game
// (its own leaks are checked by the headless tests).
TEST_F(Touch, AFingerOnAButtonPressesItInLetterboxedWindows) {
  std::fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    playBothShapes();
    std::fflush(nullptr);
    _exit(HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's failures are above";
}

}  // namespace

// This program opens a window in process: X, GL and D-Bus keep allocations
// until exit (and GL drivers are unloaded before the leak check can name
// them), so a leak report here would be theirs. Every other test program,
// the renderer's included, is leak-checked under the sanitizers.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
