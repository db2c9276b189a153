/*
 * Runs the game: opens scenes, owns the object trees and drives each frame through input, updates,
 * sequences, animation, physics and late updates. Destroys asked for inside a handler are queued,
 * and destroyed objects move to dead lists, so pointers to them hold until collectGarbage runs
 * near the end of the frame. A scene request likewise waits for the frame's end. The component
 * lists behind the frame calls are cached and rebuilt only after a change marks them stale, so
 * code that alters the trees must report it.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/copier.h"
#include "platform/core/project_reader.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_path.h"
#include "platform/core/trace_event.h"

namespace engine {

namespace fs = std::filesystem;

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      log_(clock_),
      project_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
  registry_.add<Camera>("Camera");
}

Engine::~Engine() {
  // Sequences hold pointers into behaviours: end them before the objects go.
  scheduler_.clear();
  roots_.clear();
  templates_.clear();
}

int Engine::layerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

// ---- project and scenes ---------------------------------------------------

std::string Engine::readProject() {
  std::string dir = settings_.scenesDir;
  if (auto err = readProjectFiles(dir, *project_, layers_, buildOrder_); !err.empty()) return err;
  std::error_code ec;
  std::string resources = dir + "/resources.json";
  if (fs::exists(resources, ec)) {
    // Built into a local list first, so an error in resources.json leaves the earlier templates in
    // place.
    std::vector<std::unique_ptr<Object>> templates;
    if (auto err = SceneBuilder(*this).buildTemplates(resources, templates); !err.empty()) return err;
    templates_ = std::move(templates);
  }
  return {};
}

int Engine::buildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == name) return static_cast<int>(i);
  return -1;
}

// Only notes the request; applySceneLoad acts on it at the end of a frame. A later accepted
// request replaces an earlier one, while a refused one leaves it standing.
void Engine::loadScene(std::string_view name) {
  log_.record("scene-request", {{"scene", name}});
  if (std::string why = name.empty() ? "" : whyOutsideScenes(settings_.scenesDir, name); !why.empty()) {
    log_.warning("scene \"" + std::string(name) + "\" is refused: " + why + "; nothing is loaded");
    return;
  }
  std::error_code ec;
  if (!fs::exists(settings_.scenesDir + "/" + std::string(name) + ".json", ec)) {
    log_.warning("scene \"" + std::string(name) + "\" does not exist; nothing is loaded");
    return;
  }
  pendingLoad_ = std::string(name);
}

void Engine::loadScene(int buildIndex) {
  log_.record("scene-request", {{"index", buildIndex}});
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder_.size())) {
    log_.warning("no scene has build index " + std::to_string(buildIndex) + "; nothing is loaded");
    return;
  }
  pendingLoad_ = buildIndex;
}

std::string Engine::openScene(std::string_view name) {
  if (std::string why = name.empty() ? "" : whyOutsideScenes(settings_.scenesDir, name); !why.empty())
    return "scene \"" + std::string(name) + "\" is refused: " + why;
  std::string path = settings_.scenesDir + "/" + std::string(name) + ".json";
  std::error_code ec;
  if (!fs::exists(path, ec))
    return "scene \"" + std::string(name) + "\" does not exist (no " + path +
           (ec ? ": " + ec.message() : "") + ")";
  return openSceneFile(path);
}

// Builds the new scene and lets each system check it before the running scene is touched, so an
// error returned from here leaves the old scene as it was. A scene outside the build order is
// installed with index -1.
std::string Engine::openSceneFile(const std::string& path) {
  std::vector<std::unique_ptr<Object>> roots;
  SceneData data;
  if (auto err = SceneBuilder(*this).buildScene(path, roots, data); !err.empty()) return err;
  for (auto& s : systems_)
    if (auto err = s->checkScene(data); !err.empty()) return path + ": " + err;
  int index = buildIndexOf(data.name);
  installScene(std::move(roots), std::move(data), index);
  return {};
}

void Engine::installScene(std::vector<std::unique_ptr<Object>> roots, SceneData data, int index) {
  // Everything but the kept trees goes, with the usual disable and destroy calls.
  ++dispatchDepth_;
  for (auto& s : systems_) s->sceneChanging(data.name);
  for (auto& root : roots_)
    if (!root->kept_ && root->alive()) destroyQueue_.push_back(root.get());
  --dispatchDepth_;
  flushDestroys();
  // Comes after the old scene's destroy handlers, so a load they asked for is dropped, and before
  // the new scene wakes, so a load asked for in an awake survives.
  pendingLoad_.reset();

  sceneName_ = data.name;
  ++sceneLoads_;
  sceneIndex_ = index;
  mainCamera_ = nullptr;
  sceneData_ = std::move(data);
  clock_.markSceneLoaded();
  clock_.setTimeScale(1);  // a pause belongs to the scene that paused
  log_.record("scene-start", {{"scene", sceneName_}, {"index", sceneIndex_}});

  treeChanged();
  // All new roots join the scene before the first is awakened, so an awake can find objects in any
  // of them. The separate pointer list keeps this loop apart from roots_, which handlers may add
  // to or remove from.
  std::vector<Object*> fresh;
  for (auto& r : roots) {
    r->inScene_ = true;
    r->forgetActive();
    fresh.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  for (Object* r : fresh)
    if (r->alive()) awakeTree(*r);
  for (auto& s : systems_) dispatch([&] { s->sceneStarted(); });
}

void Engine::awakeTree(Object& root) {
  if (root.activeInHierarchy()) dispatch([&] { root.activate(true); });
}

void Engine::applySceneLoad() {
  if (!pendingLoad_) return;
  SceneRequest request = *pendingLoad_;
  std::string name = std::holds_alternative<int>(request) ? buildOrder_[std::get<int>(request)]
                                                          : std::get<std::string>(request);
  // While the scene is not ready the request stays pending and is tried again at the end of the
  // next frame.
  if (sceneReady_ && !sceneReady_(name)) return;
  // Cleared before the load, so a scene that fails to open is reported once and not tried every
  // frame.
  pendingLoad_.reset();
  if (auto err = openScene(name); !err.empty()) log_.warning("could not load scene \"" + name + "\": " + err);
}

// ---- objects --------------------------------------------------------------

Object& Engine::create(std::string name, Object* parent) {
  std::unique_ptr<Object> o = newObject(std::move(name));
  Object& ref = *o;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(std::move(o));
  } else {
    // Roots carry the mark because collectActive tests it there and then walks down through the
    // children.
    o->inScene_ = true;
    roots_.push_back(std::move(o));
  }
  ref.forgetActive();
  return ref;
}

Object* Engine::copy(const Object& original, Object* parent) {
  std::unique_ptr<Object> clone = Copier(*this).copy(original);
  Object& ref = *clone;
  if (parent) {
    clone->parent_ = parent;
    parent->children_.push_back(std::move(clone));
  } else {
    clone->inScene_ = true;
    roots_.push_back(std::move(clone));
  }
  ref.forgetActive();
  treeChanged();
  // The copy wakes only after it is linked to its parent or the roots, so its awake sees it in its
  // final place. Under an inactive parent it is not awakened here.
  awakeTree(ref);
  return &ref;
}

const Object* Engine::findTemplate(std::string_view name) const {
  for (auto& t : templates_)
    if (t->name() == name) return t.get();
  return nullptr;
}

Object* Engine::copyTemplate(std::string_view name, Object* parent) {
  const Object* t = findTemplate(name);
  if (!t) {
    log_.warning("no resource template \"" + std::string(name) + "\"");
    return nullptr;
  }
  return copy(*t, parent);
}

// Queues the object at most once. Inside a handler it waits until the queue is flushed; with no
// handler running it goes at once.
void Engine::destroy(Object& object) {
  if (!object.alive() || object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(&object);
  if (dispatchDepth_ == 0) flushDestroys();
}

void Engine::destroy(Component& component) {
  if (!component.alive()) return;
  if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), &component) !=
      componentDestroyQueue_.end())
    return;
  componentDestroyQueue_.push_back(&component);
  if (dispatchDepth_ == 0) flushDestroys();
}

// Works until both queues are empty, including what the handlers add meanwhile. Waiting components
// go before the next object, and entries already dead, such as a child whose parent went first,
// are skipped.
void Engine::flushDestroys() {
  ++dispatchDepth_;  // handlers run below queue their own destroys
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    if (!componentDestroyQueue_.empty()) {
      Component* c = componentDestroyQueue_.front();
      componentDestroyQueue_.erase(componentDestroyQueue_.begin());
      if (!c->alive()) continue;
      // The hooks stay paired: onDisable runs only after an onEnable, and onDestroy only after an
      // awake.
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
      if (c->awakened_) c->onDestroy();
      componentGone(*c);
      Object& owner = c->object();
      auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                             [&](auto& p) { return p.get() == c; });
      if (it != owner.components_.end()) {
        // Ownership moves to the dead list instead of ending here, because the frame's call list
        // may still point at the component and ask whether it is alive.
        deadComponents_.push_back(std::move(*it));
        owner.components_.erase(it);
      }
      continue;
    }
    Object* o = destroyQueue_.front();
    destroyQueue_.erase(destroyQueue_.begin());
    if (o->alive()) destroyNow(*o);
  }
  --dispatchDepth_;
}

void Engine::destroyNow(Object& object) {
  // Deactivation and the systems' notice come first, while the object is still alive and linked to
  // its parent.
  if (object.activeInHierarchy()) object.activate(false);
  for (auto& s : systems_) s->objectDestroyed(object);
  // onDestroy for the whole subtree, children first, then mark it dead.
  std::function<void(Object&)> bury = [&](Object& o) {
    for (auto& child : o.children_)
      if (child->alive()) bury(*child);
    for (auto& c : o.components_) {
      if (!c->alive()) continue;
      if (c->awakened_) c->onDestroy();
      componentGone(*c);
    }
    o.markDead();
  };
  bury(object);
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
  if (it != list.end()) {
    deadObjects_.push_back(std::move(*it));
    list.erase(it);
  }
}

void Engine::componentGone(Component& c) {
  c.markDead();
  componentsChanged(c);
  // Only behaviours start sequences and delayed calls, so other components have nothing for the
  // scheduler to drop.
  if (c.isBehaviour()) scheduler_.forget(c);
}

void Engine::collectGarbage() {
  deadComponents_.clear();
  deadObjects_.clear();
}

// Depth first, parents before children, stopping at the first match. Inactive objects are found
// too, unlike in findWithTag.
Object* Engine::find(std::string_view name) const {
  Object* found = nullptr;
  std::function<bool(Object&)> walk = [&](Object& o) {
    if (!o.alive()) return false;
    if (o.name_ == name) {
      found = &o;
      return true;
    }
    for (auto& c : o.children_)
      if (walk(*c)) return true;
    return false;
  };
  for (auto& r : roots_)
    if (walk(*r)) break;
  return found;
}

std::vector<Object*> Engine::findAll(std::string_view name) const {
  std::vector<Object*> out;
  forEachObject([&](Object& o) {
    if (o.name() == name) out.push_back(&o);
  });
  return out;
}

std::vector<Object*> Engine::findWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  forEachObject([&](Object& o) {
    if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
  });
  return out;
}

// The camera is remembered between calls and looked up again once it is gone or inactive. With
// none, the default view stands: a half height of 5 gives 1080 / (2 * 5) = 108 pixels per unit.
View Engine::view() const {
  View v;
  Camera* cam = mainCamera_.get();
  if (!cam || !cam->isActiveAndEnabled()) {
    cam = findComponent<Camera>();
    mainCamera_ = cam;
  }
  if (cam) {
    v.position = cam->object().position();
    v.halfHeight = cam->halfHeight;
  }
  return v;
}

// ---- the frame ------------------------------------------------------------

namespace {

void collectEnabled(const Object& o, std::vector<Component*>& out) {
  // An inactive object cuts off its whole subtree, whatever its children's own switches say.
  if (!o.activeSelf() || !o.alive()) return;
  for (auto& c : o.components())
    if (c->enabled() && c->alive()) out.push_back(c.get());
  for (std::size_t i = 0; i < o.childCount(); ++i) collectEnabled(*o.children()[i], out);
}

}  // namespace

void Engine::collectActive(std::vector<Component*>& out) const {
  out.clear();  // keeps its capacity from frame to frame
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i]->inScene_) collectEnabled(*roots_[i], out);
}

// Fills out with the components whose types take frame calls, from a cache unless
// walkTreeEachStage is set; that setting walks the whole tree and leaves the types unfiltered.
void Engine::collectFrameCalls(std::vector<Component*>& out) {
  if (settings_.walkTreeEachStage) return collectActive(out);
  if (frameListStale_) {
    frameListStale_ = false;
    collectActive(frameList_);
    std::erase_if(frameList_, [](const Component* c) { return !c->type().frameCalls; });
  }
  out.assign(frameList_.begin(), frameList_.end());  // handlers below may change the list
}

void Engine::frameListChanged(const Component& c) {
  // A component whose type is not set yet could have frame calls, so it marks the list stale as
  // well.
  if (!c.typeInfo() || c.typeInfo()->frameCalls) frameListStale_ = true;
}

void Engine::componentsChanged(const Component& c) {
  frameListChanged(c);
  if (!c.typeInfo() || c.typeInfo()->listed) listedStale_ = true;
}

void Engine::treeChanged() {
  frameListStale_ = true;
  listedStale_ = true;
}

// Disabled components are listed too, as only alive is asked. The returned list is the cache
// itself: a call after a change empties and refills it, so don't hold it across changes.
const std::vector<Component*>& Engine::listed(const TypeInfo& type) const {
  if (listedStale_) {
    listedStale_ = false;
    for (auto& [t, list] : listed_) list.clear();
    forEachObject([&](Object& o) {
      for (auto& c : o.components())
        if (c->alive() && c->typeInfo() && c->typeInfo()->listed) listed_[c->typeInfo()].push_back(c.get());
    });
  }
  return listed_[&type];
}

void Engine::callStartsAndUpdates() {
  collectFrameCalls(scratch_);
  // Every start of the batch runs before the first update. A component made by one of these
  // handlers is not in the batch and gets its start in a later frame.
  for (Component* c : scratch_) {
    if (c->started_ || !c->alive() || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    dispatch([c] { c->start(); });
  }
  // Asked again for each component, since an earlier handler may have destroyed it or switched it
  // off.
  for (Component* c : scratch_)
    if (c->started_ && c->alive() && c->isActiveAndEnabled()) dispatch([c] { c->update(); });
}

void Engine::callLateUpdates() {
  // Collected afresh to include changes made since the updates; components that have not had their
  // start are passed over.
  collectFrameCalls(scratch_);
  for (Component* c : scratch_)
    if (c->started_ && c->alive() && c->isActiveAndEnabled()) dispatch([c] { c->lateUpdate(); });
}

void Engine::step() {
  clock_.advance(settings_.fixedDelta);
  runFrame();
}

// Takes both amounts as given, without applying the time scale; the other step derives game time
// from it, so at scale 0.5 game time moves by half of fixedDelta.
void Engine::step(double gameDelta, double realDelta) {
  clock_.advance(gameDelta, realDelta);
  runFrame();
}

void Engine::runFrame() {
  input_.beginFrame();
  for (auto& s : systems_) dispatch([&] { s->input(); });
  callStartsAndUpdates();
  scheduler_.runSequences();
  scheduler_.runDelayedCalls();
  for (auto& s : systems_) dispatch([&] { s->animate(); });
  for (auto& s : systems_) dispatch([&] { s->physics(); });
  callLateUpdates();
  flushDestroys();
  collectGarbage();
  // The frame's handlers are done by now, so the old scene can be taken down without pulling
  // objects from under them. The second collection frees what that leaves behind.
  applySceneLoad();
  collectGarbage();
  if (prefs_.dirty()) prefs_.save();
}

void Engine::quit() {
  if (quitDone_) return;
  // Set before the handlers run, so one that calls quit again returns at once.
  quitDone_ = true;
  // Uses the full active list, since a component without frame calls may still handle the quit.
  collectActive(scratch_);
  for (Component* c : scratch_)
    if (c->alive()) dispatch([c] { c->onApplicationQuit(); });
  for (auto& s : systems_) s->quitting();
  log_.record("quit");
  prefs_.flush();
  quitRequested_ = true;
}

}  // namespace engine
