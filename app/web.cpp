#include "app/web.h"

#include <SDL.h>
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/haptics/haptics.h"
#include "platform/render/window.h"
#include "platform/services/services.h"

// The page's side of these calls is scripts/web/pre.js.

namespace app {

namespace {

struct Page {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::GameWindow> window;
  bool firstFrameShown = false;
  std::unique_ptr<engine::Driver> looker;  // for biryani_ask
};
Page* thePage = nullptr;

// The driver commands a page may ask between frames: they only look.
constexpr const char* kLookingCommands[] = {"object", "objects", "prefs", "state"};

void endPage(Page& page) {
  page.engine->quit();  // application-quit calls and the last save
  emscripten_cancel_main_loop();
  EM_ASM(Module.biryaniEnded());
}

void runFrame(void* data) {
  Page& page = *static_cast<Page*>(data);
  page.window->pollEvents();
  if (page.engine->quitRequested() || page.window->closeRequested()) return endPage(page);
  page.window->playFrame();
  if (!page.firstFrameShown) {
    page.firstFrameShown = true;
    EM_ASM(Module.biryaniFirstFrame());
  }
  if (page.engine->quitRequested()) endPage(page);
}

}  // namespace

bool inBrowser() {
  return EM_ASM_INT(return typeof window != 'undefined' && typeof document != 'undefined';) != 0;
}

void connectToPage(engine::Engine& engine) {
  if (!inBrowser()) return;
  engine.prefs().onSaved([] { EM_ASM(Module.biryaniFlush()); });
  engine.setSceneReady([](const std::string& scene) {
    return EM_ASM_INT(return Module.biryaniSceneReady(UTF8ToString($0));, scene.c_str()) != 0;
  });
  engine.log().onEvent([](const engine::TraceEvent& e) {
    std::string line = engine::Log::toJson(e).dump();
    EM_ASM(Module.biryaniTrace(UTF8ToString($0)), line.c_str());
  });
  if (auto* haptics = engine.system<engine::Haptics>())
    haptics->setMotor(
        [](const engine::HapticPulse& pulse) { EM_ASM(Module.biryaniVibrate($0), pulse.milliseconds); });
  // Called from the press's frame, within the browser's gesture window, so
  // the new tab is not taken for a pop-up.
  if (auto* services = engine.system<engine::Services>())
    services->setUrlOpener([](const std::string& address) {
      return EM_ASM_INT(
                 {
                   var tab = window.open(UTF8ToString($0), '_blank');
                   if (!tab) return 0;
                   tab.opener = null;
                   return 1;
                 },
                 address.c_str()) != 0;
    });
}

void runInPage(std::unique_ptr<engine::Engine> engine, std::unique_ptr<engine::GameWindow> window) {
  // Lives as long as the page: main's frames unwind when the loop starts.
  thePage = new Page;
  thePage->engine = std::move(engine);
  thePage->window = std::move(window);
  emscripten_set_main_loop_arg(runFrame, thePage, 0, 1);
}

}  // namespace app

// The browser's back button: the back key, as the keyboard sends it.
extern "C" EMSCRIPTEN_KEEPALIVE void biryani_back() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_ESCAPE;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

// What the game shows, for the page's tests: one driver command that only
// looks, as a JSON line; its reply as JSON (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* biryani_ask(const char* line) {
  static std::string reply;
  nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
  std::string command = request.is_object() ? request.value("cmd", "") : "";
  bool looks = false;
  for (const char* name : app::kLookingCommands) looks = looks || command == name;
  if (!app::thePage || !looks) {
    reply = nlohmann::json{{"ok", false}, {"error", "the page answers only object, objects, prefs and state"}}
                .dump();
    return reply.c_str();
  }
  if (!app::thePage->looker) app::thePage->looker = std::make_unique<engine::Driver>(*app::thePage->engine);
  reply = app::thePage->looker->reply(line);
  return reply.c_str();
}
