// A scene with a canvas of widgets and a behaviour that records what the
// widgets ask of it, driven frame by frame like a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "tests/support/scene_folder.h"

namespace ui_test {

using nlohmann::json;

// Records operations invoked on its object, and whether each frame's
// pointer was claimed by the time behaviours ran.
class Probe : public engine::Behaviour {
 public:
  std::vector<int> hits;
  std::vector<bool> claims;  // one per frame in which the pointer was held or released

  void hit(int n) { hits.push_back(n); }
  void update() override {
    if (input().pointerHeld() || input().pointerUp()) claims.push_back(input().pointerClaimed());
  }
  static void describe(engine::TypeBuilder<Probe>& t) { t.op("hit", &Probe::hit); }
};

inline json rect(float w, float h) { return {{"type", "UiRect"}, {"size", {w, h}}}; }

inline json button(const std::string& name, json position, int argument, bool interactable = true,
                   json children = json::array()) {
  return {{"name", name},
          {"children", children},
          {"position", position},
          {"components",
           {rect(200, 100),
            {{"type", "Image"}},
            {{"type", "Button"},
             {"target", "Receiver"},
             {"operation", "hit"},
             {"argument", argument},
             {"interactable", interactable}}}}};
}

// Screen rects (the canvas centre is 960, 540):
//   Play    [860, 490, 200, 100]    (its Label covers it)    Locked [1260, 490, 200, 100]
//   Panel   [760, 740, 400, 200]    its Content 800 x 600, Item inside it
//   Volume  [100, 100, 400, 40]     Fill inside it
inline json uiScene() {
  // Texts take no presses: the button under this one still gets them.
  json label = {
      {"name", "Label"},
      {"components",
       {rect(200, 100), {{"type", "Text"}, {"text", "Play"}, {"fontSize", 75}, {"color", "#ffffff80"}}}}};
  json content = {
      {"name", "Content"}, {"components", {rect(800, 600)}}, {"children", {button("Item", {-300, -250}, 3)}}};
  json panel = {{"name", "Panel"},
                {"position", {0, 300}},
                {"components", {rect(400, 200), {{"type", "ScrollView"}, {"content", "Content"}}}},
                {"children", {content}}};
  json volume = {{"name", "Volume"},
                 {"position", {-660, -420}},
                 {"components",
                  {rect(400, 40),
                   {{"type", "Slider"}, {"minValue", 0}, {"maxValue", 10}, {"value", 5}, {"fill", "Fill"}}}},
                 {"children", {{{"name", "Fill"}, {"components", {rect(10, 40), {{"type", "Image"}}}}}}}};
  return {{"objects",
           {{{"name", "Receiver"}, {"components", {{{"type", "Probe"}}}}},
            {{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}}}},
             {"children",
              {button("Play", {0, 0}, 7, true, json::array({label})), button("Locked", {400, 0}, 9, false),
               panel, volume}}}}}};
}

class UiTest : public ::testing::Test {
 protected:
  testing_support::SceneFolder folder;
  std::unique_ptr<engine::Engine> engine;

  void open(const json& scene = uiScene()) {
    folder.addScene("Ui", scene);
    engine = testing_support::makeEngine(folder);
    engine->registry().add<Probe>("Probe");
    ASSERT_EQ(engine->openScene("Ui"), "");
    engine->step();
  }

  void down(engine::Vec2 p) { frame(true, p); }
  void move(engine::Vec2 p) { frame(true, p); }
  void up(engine::Vec2 p) { frame(false, p); }
  void tap(engine::Vec2 p) {
    down(p);
    up(p);
  }
  void frame(bool held, engine::Vec2 p) {
    engine->input().setPointer(held, p);
    engine->step();
  }

  engine::Object& object(const std::string& name) {
    engine::Object* o = engine->find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  template <class T>
  T& get(const std::string& name) {
    T* c = object(name).get<T>();
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
  Probe& probe() { return get<Probe>("Receiver"); }
  engine::EventSystem& events() { return *engine->system<engine::EventSystem>(); }
  std::string selectedName() {
    engine::Object* o = events().selected();
    return o ? o->name() : "(none)";
  }
};

}  // namespace ui_test
