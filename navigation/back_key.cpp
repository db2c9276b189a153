/*
 * Splits the back-key rule into a test that changes nothing and a step that acts on it, so a
 * behaviour with its own response can use the test alone, as ExitDialog does.
 */
#include "navigation/back_key.h"

#include "platform/core/engine.h"

namespace game {

bool backPressed(engine::Engine& engine) {
  return engine.input().keyDown(engine::Key::Back) && !engine.sceneLoadPending();
}

bool applyBackKey(engine::Engine& engine, const std::function<void()>& cleanUp) {
  if (!backPressed(engine)) return false;
  // Below index 0 names no scene: the engine loads nothing and warns.
  engine.loadScene(engine.sceneIndex() - 1);
  // At scene 0 the request was for -1: nothing loads, yet the clean-up still runs and the caller
  // gets true.
  if (cleanUp) cleanUp();
  return true;
}

void destroyNamed(engine::Engine& engine, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (engine::Object* o = engine.find(name)) engine.destroy(*o);
}

void destroyNamed(engine::Engine& engine, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (engine::Object* o = engine.find(name)) engine.destroy(*o);
}

void BackKey::update() {
  applyBackKey(engine(), [this] { destroyNamed(engine(), destroyOnBack); });
}

}  // namespace game
