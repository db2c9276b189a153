// The engine: the objects of the active scene, the frame loop, and the
// services every behaviour reaches (clocks, input, log, preferences).
//
// One frame runs, in this order:
//   1. advance the clocks;
//   2. input: devices, then each system's input stage (UI, collider presses);
//   3. scene-start calls for behaviours that have not started, then update calls;
//   4. timed sequences whose wait is over, delayed calls that are due, then
//      each system's animate stage (tweens and their completion actions);
//   5. each system's physics stage (fixed steps, then contact calls);
//   6. late-update calls;
//   7. pending destroys, then a pending scene load, then the preference save.
//
// Destroying takes effect when the outermost handler that asked for it has
// returned: the rest of that handler still sees the object.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/camera.h"
#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/pref_store.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/scene_data.h"
#include "platform/core/scheduler.h"
#include "platform/core/sequence.h"
#include "platform/core/system.h"

namespace engine {

struct EngineSettings {
  std::string scenesDir = "scenes";  // build.json, scene files, resources.json, art
  double fixedDelta = 1.0 / 60.0;    // headless frame time, game and real
  unsigned seed = 0;
  // Each call stage walks the whole tree for its components, as the engine
  // did before it kept the frame list: benchmarks measure the two side by side.
  bool walkTreeEachStage = false;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineSettings& settings() const { return settings_; }
  Registry& registry() { return registry_; }
  const Registry& registry() const { return registry_; }
  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  PrefStore& prefs() { return prefs_; }
  Random& random() { return random_; }  // from settings().seed

  // Modules. A system is added once and found by its type.
  template <class S, class... Args>
  S& addSystem(Args&&... args);
  template <class S>
  S* system() const;

  // Scenes. load() requests take effect at the end of the frame; one that
  // names no scene loads nothing and writes a warning.
  // Reads build.json, project.json and resources.json of the scenes folder;
  // the error message, or empty.
  std::string readProject();
  const std::vector<std::string>& buildOrder() const { return buildOrder_; }
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // Loads at once (start-up and tests); the error message, or empty.
  std::string openScene(std::string_view name);
  std::string openSceneFile(const std::string& path);
  // Where a scene's files may arrive later (a web page downloads them in
  // parts), a requested load waits at the end of each frame until this
  // says the scene is there.
  void setSceneReady(std::function<bool(const std::string& scene)> ready) { sceneReady_ = std::move(ready); }
  const std::string& sceneName() const { return sceneName_; }
  std::uint64_t sceneLoads() const { return sceneLoads_; }            // scenes started so far
  bool sceneLoadPending() const { return pendingLoad_.has_value(); }  // asked for, not yet installed
  int sceneIndex() const { return sceneIndex_; }
  const SceneData& sceneData() const { return sceneData_; }
  int buildIndexOf(std::string_view name) const;  // -1 when not in the build order

  // Objects.
  Object& create(std::string name, Object* parent = nullptr);
  Object* copy(const Object& original, Object* parent = nullptr);         // with children and components
  Object* copyTemplate(std::string_view name, Object* parent = nullptr);  // from resources.json
  const Object* findTemplate(std::string_view name) const;
  void destroy(Object& object);
  void destroy(Component& component);
  Object* find(std::string_view name) const;  // exact name, anywhere in the tree
  std::vector<Object*> findAll(std::string_view name) const;
  std::vector<Object*> findWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent() const;  // the first one in an active object
  template <class T>
  std::vector<T*> findComponents() const;
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  // Every live object, depth first in scene order.
  template <class F>
  void forEachObject(F&& fn) const;

  // The live components of a listed type (TypeInfo::listed), active or not,
  // in scene order, found without walking the tree. The list holds until
  // the next call.
  const std::vector<Component*>& listed(const TypeInfo& type) const;

  // The main camera: the first Camera of the scene, or a default view.
  View view() const;

  // Sequences and delayed calls of the behaviours (see Behaviour).
  Scheduler& scheduler() { return scheduler_; }
  const Scheduler& scheduler() const { return scheduler_; }

  // One frame: a tick of settings().fixedDelta real seconds, of game time
  // scaled by clock().timeScale(). The window and the page run as many as
  // their real time holds (TickPacer); headless runs one per driver step.
  void step();
  // A frame of the given game and real lengths, ignoring the time scale
  // (tests that set the two clocks apart).
  void step(double gameDelta, double realDelta);
  void quit();  // application-quit calls and the preference save
  bool quitRequested() const { return quitRequested_; }

  // Runs fn as a handler: destroys it asks for happen once the outermost
  // handler has returned.
  template <class F>
  void dispatch(F&& fn) {
    ++dispatchDepth_;
    fn();
    if (--dispatchDepth_ == 0 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty())) flushDestroys();
  }

  // Project settings (scenes/project.json) for the modules; physics layers.
  const nlohmann::json& project() const { return *project_; }
  const std::vector<std::string>& layers() const { return layers_; }
  int layerIndex(std::string_view name) const;  // -1 when unknown

 private:
  friend class Object;
  friend class Component;
  using SceneRequest = std::variant<std::string, int>;

  void runFrame();
  void flushDestroys();
  void destroyNow(Object& object);
  void componentGone(Component& c);
  void collectGarbage();
  void applySceneLoad();
  void callStartsAndUpdates();
  void callLateUpdates();
  void collectActive(std::vector<Component*>& out) const;
  // The frame list: what the call stages visit (enabled components of
  // active objects whose type has frame calls, in scene order). It is
  // collected again, in one walk, only after a change that may alter it.
  void collectFrameCalls(std::vector<Component*>& out);
  void frameListChanged(const Component& c);   // c was enabled, disabled, activated or deactivated
  void componentsChanged(const Component& c);  // c was added or is going
  void treeChanged();                          // objects moved, were copied in, or a scene arrived
  void awakeTree(Object& root);
  void installScene(std::vector<std::unique_ptr<Object>> roots, SceneData data, int index);
  std::vector<Component*> scratch_;
  std::vector<Component*> frameList_;
  bool frameListStale_ = true;
  mutable std::map<const TypeInfo*, std::vector<Component*>> listed_;
  mutable bool listedStale_ = true;
  mutable Ref<Camera> mainCamera_;  // found once, looked up again when it goes

  EngineSettings settings_;
  Registry registry_;
  Clock clock_;
  Input input_;
  Log log_;
  PrefStore prefs_;
  Random random_{settings_.seed};
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<std::type_index> systemTypes_;

  friend class SceneBuilder;
  friend class Copier;
  std::unique_ptr<Object> newObject(std::string name) {
    return std::unique_ptr<Object>(new Object(*this, std::move(name)));
  }
  std::unique_ptr<nlohmann::json> project_;  // an object
  std::vector<std::string> layers_{"Default"};
  std::vector<std::string> buildOrder_;
  std::string sceneName_;
  int sceneIndex_ = -1;
  std::uint64_t sceneLoads_ = 0;
  SceneData sceneData_;
  std::optional<SceneRequest> pendingLoad_;
  std::function<bool(const std::string&)> sceneReady_;

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Object>> templates_;
  std::vector<Object*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<Object>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  int dispatchDepth_ = 0;

  Scheduler scheduler_{*this};
  bool quitRequested_ = false;
  bool quitDone_ = false;
};

template <class S, class... Args>
S& Engine::addSystem(Args&&... args) {
  auto s = std::make_unique<S>(std::forward<Args>(args)...);
  S& ref = *s;
  systems_.push_back(std::move(s));
  systemTypes_.emplace_back(typeid(S));
  return ref;
}

template <class S>
S* Engine::system() const {
  for (std::size_t i = 0; i < systems_.size(); ++i)
    if (systemTypes_[i] == std::type_index(typeid(S))) return static_cast<S*>(systems_[i].get());
  return nullptr;
}

namespace detail {
template <class F>
void walkLive(Object& o, F& fn) {
  if (!o.alive()) return;
  fn(o);
  for (std::size_t i = 0; i < o.childCount(); ++i) walkLive(*o.children()[i], fn);
}
}  // namespace detail

template <class F>
void Engine::forEachObject(F&& fn) const {
  // By index: a handler may add objects while the tree is walked.
  for (std::size_t i = 0; i < roots_.size(); ++i) detail::walkLive(*roots_[i], fn);
}

template <class T>
T* Engine::findComponent() const {
  T* found = nullptr;
  forEachObject([&](Object& o) {
    if (!found && o.activeInHierarchy()) found = o.get<T>();
  });
  return found;
}

template <class T>
std::vector<T*> Engine::findComponents() const {
  std::vector<T*> out;
  forEachObject([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    for (T* t : o.getAll<T>()) out.push_back(t);
  });
  return out;
}

template <class T>
T& Object::add() {
  const TypeInfo* info = engine_->registry().info<T>();
  if (!info) info = &engine_->registry().add<T>(typeid(T).name());  // unregistered: still usable in code
  return *static_cast<T*>(add(info->name));
}

}  // namespace engine
