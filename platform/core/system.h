// An engine module (tweens, physics, UI, ...) that takes part in the frame.
// Core knows only this face; each module installs itself into the engine.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Engine;
class Object;
struct SceneData;

class System {
 public:
  virtual ~System() = default;

  // Before a scene file is committed: a message that fails the load, or empty.
  virtual std::string checkScene(const SceneData&) const { return {}; }
  // A new scene has been built and is about to replace the old one: objects
  // destroyed here go with the old scene, before anything of the new starts.
  virtual void sceneChanging(std::string_view next) { (void)next; }
  virtual void sceneStarted() {}
  virtual void input() {}                   // frame stage 2, after the devices were read
  virtual void animate() {}                 // frame stage 4, after sequences and delayed calls
  virtual void physics() {}                 // frame stage 5
  virtual void objectDestroyed(Object&) {}  // the object and its subtree are going
  virtual void quitting() {}
};

}  // namespace engine
