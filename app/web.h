// The game in a web page (the WebAssembly build): the browser runs the
// frames, the page's scripts supply storage, downloads, the back button and
// the end screen. Under node the same build runs headless, as natively.
#pragma once

#include <memory>

namespace engine {
class Engine;
class GameWindow;
}  // namespace engine

namespace app {

// True in a browser page, false under node.
bool inBrowser();

// Hooks the engine to the page: the preference store copied to the
// browser's storage after each save, scenes that wait for their download,
// the trace handed to the page, vibrations through navigator.vibrate,
// outside addresses opened in a new tab.
void connectToPage(engine::Engine& engine);

// Hands the frames to the browser and returns at once; the engine and the
// window live on with the page. Quitting stops the frames and shows the
// page's end screen.
void runInPage(std::unique_ptr<engine::Engine> engine, std::unique_ptr<engine::GameWindow> window);

}  // namespace app
