// Every control a finger presses, in every scene of the build, with the area
// it takes presses over in reference pixels: at least a fingertip square,
// clear of the banner strip at the top, and not overlapping its neighbours.
// Panels are measured open: the pause panel, the exit dialog, the notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "navigation/paused_menu.h"
#include "navigation/sprite_button.h"
#include "platform/core/engine.h"
#include "platform/sprites/sprite_base.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/touch_size.h"
#include "tests/navigation/nav_support.h"
#include "tests/support/game_engine.h"

using testing_support::runFor;

namespace {

// The house banner's strip at the top of the screen, in reference pixels.
constexpr float kBannerStrip = 100;

struct Control {
  std::string name, kind, panel;  // panel: the one it belongs to, or empty for the scene itself
  engine::Rect touch;             // the whole area
  engine::Rect reachable;         // the part a finger reaches: inside the screen and its list
  const engine::Object* object = nullptr;
};

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  constexpr float kEdge = 0.5f;  // rects that only touch along an edge are neighbours, not overlapping
  return a.x + kEdge < b.x + b.w && b.x + kEdge < a.x + a.w && a.y + kEdge < b.y + b.h &&
         b.y + kEdge < a.y + a.h;
}

// The top object of a control that is not shown yet: the panel that opens to show it.
engine::Object* closedPanelOf(engine::Object& o) {
  engine::Object* top = nullptr;
  for (engine::Object* p = &o; p; p = p->parent())
    if (!p->activeSelf()) top = p;
  return top;
}

// The panel a control belongs to: the scene's own controls have none.
bool under(const engine::Object& o, const engine::Object* panel) {
  for (const engine::Object* p = &o; p; p = p->parent())
    if (p == panel) return true;
  return false;
}

// Panels that open over a scene, by name; their controls are neighbours of each other only.
constexpr const char* kPanels[] = {"P_Bg", "ExitDialog", "PrivacyPanel", "LevComp", "CallOut"};

bool inSomePanel(const engine::Engine& e, const engine::Object& o) {
  for (const char* name : kPanels)
    if (engine::Object* p = e.find(name); p && under(o, p)) return true;
  return false;
}

// The controls that take presses now in one layer (the scene's own when
// panel is null): enabled sprite buttons shown at a size above nothing, and
// interactable UI buttons (what a finger reaches is clipped by their list).
std::vector<Control> controlsNow(engine::Engine& e, const engine::Object* panel) {
  std::vector<Control> out;
  auto belongs = [&](const engine::Object& o) {
    return panel ? under(o, panel) : !inSomePanel(e, o) && !closedPanelOf(const_cast<engine::Object&>(o));
  };
  std::string layer = panel ? panel->name() : "";
  for (game::SpriteButton* b : e.findComponents<game::SpriteButton>()) {
    if (!b->isActiveAndEnabled() || !belongs(b->object())) continue;
    auto r = b->touchRect();
    if (r && r->w > 0 && r->h > 0)
      out.push_back({b->object().name(), "SpriteButton", layer, *r,
                     r->intersect({0, 0, engine::kScreenWidth, engine::kScreenHeight}), &b->object()});
  }
  for (const engine::UiElement& el : engine::uiElements(e)) {
    auto* b = el.object->get<engine::Button>();
    if (!b || !b->isActiveAndEnabled() || !b->interactable || !belongs(*el.object)) continue;
    engine::Rect touch = engine::grownToTouchSize(el.rect);
    out.push_back({el.object->name(), "Button", layer, touch, touch.intersect(el.clip), el.object});
  }
  return out;
}

std::vector<std::string> buildOrder() {
  std::ifstream in(BIRYANI_SOURCE_DIR "/scenes/build.json");
  return nlohmann::json::parse(in)["scenes"].get<std::vector<std::string>>();
}

// Every object of the scene that carries a button of either kind (a UI
// button that is never interactable only keeps presses from what lies behind).
std::vector<engine::Object*> everyControl(engine::Engine& e) {
  std::vector<engine::Object*> out;
  e.forEachObject([&](engine::Object& o) {
    auto* ui = o.get<engine::Button>();
    if (o.get<game::SpriteButton>() || (ui && ui->interactable)) out.push_back(&o);
  });
  return out;
}

struct SceneControls {
  std::unique_ptr<engine::Engine> engine;  // kept: the controls point at its objects
  std::vector<std::vector<Control>> layers;
  std::vector<std::string> unmeasured;  // controls that no layer showed
};

// What a player can press in the scene: as it opens, then in each panel it can open.
SceneControls controlsOf(const std::string& scene) {
  SceneControls out;
  out.engine = testing_support::openGame(scene);
  engine::Engine* e = out.engine.get();
  runFor(*e, 1);
  out.layers.push_back(controlsNow(*e, nullptr));
  if (engine::Object* notice = e->find("PrivacyPanel")) {
    out.layers.push_back(controlsNow(*e, notice));
    e->dispatch([&] { notice->setActive(false); });
  }
  if (game::Paused_Menu* pause = e->findComponent<game::Paused_Menu>()) {
    e->dispatch([&] { pause->Paused_Fun(); });
    runFor(*e, 1.5);
    out.layers.push_back(controlsNow(*e, e->find("P_Bg")));
  }
  if (engine::Object* dialog = e->find("ExitDialog")) {
    e->input().setKey(engine::Key::Back, true);
    e->step();
    e->input().setKey(engine::Key::Back, false);
    runFor(*e, 1);
    out.layers.push_back(controlsNow(*e, dialog));
  }
  // Panels the scene shows later (a level's result, the rating call-out) are
  // shown here by hand; so is a control shown in place of another (a choice
  // unlocked by a video), as a layer of its own.
  std::vector<engine::Object*> opened;
  for (engine::Object* control : everyControl(*e)) {
    engine::Object* panel = closedPanelOf(*control);
    if (!panel || std::find(opened.begin(), opened.end(), panel) != opened.end()) continue;
    opened.push_back(panel);
    e->dispatch([&] { panel->setActive(true); });
    e->step();
    out.layers.push_back(controlsNow(*e, panel));
    e->dispatch([&] { panel->setActive(false); });
    e->step();
  }
  auto seen = [&](const engine::Object* control) {
    for (const auto& layer : out.layers)
      for (const Control& c : layer)
        if (c.object == control) return true;
    return false;
  };
  // A choice switched off until something unlocks it: switched on alone, in its place.
  for (engine::Object* control : everyControl(*e)) {
    auto* ui = control->get<engine::Button>();
    if (seen(control) || !ui || ui->enabled()) continue;
    e->dispatch([&] { ui->setEnabled(true); });
    out.layers.push_back(controlsNow(*e, control));
    std::erase_if(out.layers.back(), [&](const Control& c) { return c.object != control; });
    e->dispatch([&] { ui->setEnabled(false); });
  }
  for (engine::Object* control : everyControl(*e))
    if (!seen(control)) out.unmeasured.push_back(control->name());
  return out;
}

// Known, left to the owners of those scenes: the puzzle levels' top row
// (scripts/make_levels.py) sets MenuButton, ReloadButton and HomeButton 120
// pixels apart, so their fingertip areas overlap by 13 pixels. No worse.
bool knownOverlap(const std::string& scene, const Control& a, const Control& b, float& allowed) {
  bool level = !scene.empty() && std::all_of(scene.begin(), scene.end(), ::isdigit);
  auto row = [](const std::string& n) {
    return n == "MenuButton" || n == "ReloadButton" || n == "HomeButton";
  };
  allowed = 13;
  return level && row(a.name) && row(b.name);
}

}  // namespace

TEST(TouchSize, EveryControlOfEverySceneTakesPressesOverAFingertipClearOfTheBannerAndItsNeighbours) {
  int listed = 0;  // every control was listed: no scene left one unmeasured (checked per scene)
  std::printf("%-14s %-18s %-12s %-12s %8s %8s %8s %8s\n", "scene", "control", "kind", "panel", "left", "top",
              "width", "height");
  for (const std::string& scene : buildOrder()) {
    SCOPED_TRACE(scene);
    SceneControls found = controlsOf(scene);
    EXPECT_TRUE(found.unmeasured.empty()) << "not measured: " << testing::PrintToString(found.unmeasured);
    for (std::vector<Control>& controls : found.layers) {
      // A shade over the whole screen (the house video's) takes every press
      // while it shows: not a control, and no neighbour of any.
      std::erase_if(controls, [](const Control& c) { return c.touch.w >= 1920 && c.touch.h >= 1080; });
      for (const Control& c : controls) {
        std::printf("%-14s %-18s %-12s %-12s %8.1f %8.1f %8.1f %8.1f\n", scene.c_str(), c.name.c_str(),
                    c.kind.c_str(), c.panel.empty() ? "-" : c.panel.c_str(), c.touch.x, c.touch.y, c.touch.w,
                    c.touch.h);
        ++listed;
        EXPECT_GE(c.touch.w, engine::kMinTouchPixels - 0.01f) << c.name;
        EXPECT_GE(c.touch.h, engine::kMinTouchPixels - 0.01f) << c.name;
        if (c.reachable.w > 0 && c.reachable.h > 0) {
          EXPECT_GE(c.reachable.y, kBannerStrip) << c.name << " reaches into the banner strip";
        }
      }
      for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
          const Control &a = controls[i], &b = controls[j];
          engine::Rect both = a.reachable.intersect(b.reachable);
          float allowed = 0;
          // A panel that takes the presses around its own controls is their backdrop, not a neighbour.
          if (under(*a.object, b.object) || under(*b.object, a.object)) continue;
          if (knownOverlap(scene, a, b, allowed)) {
            EXPECT_LE(std::min(both.w, both.h), allowed + 0.01f) << a.name << " and " << b.name;
          } else {
            EXPECT_FALSE(overlap(a.reachable, b.reachable)) << a.name << " and " << b.name << " overlap";
          }
        }
    }
  }
  EXPECT_GT(listed, 0);
}

// The banner, once shown, stays over every later scene: no scene's title lies under it.
TEST(TouchSize, NoScenesTitleLiesUnderTheBannerStrip) {
  int titles = 0;
  for (const std::string& scene : buildOrder()) {
    auto e = testing_support::openGame(scene);
    runFor(*e, 1);
    for (const char* name : {"Title", "Heading", "HeadingText", "LevelCaption", "DialogTitle"}) {
      engine::Object* o = e->find(name);
      if (!o || !o->activeInHierarchy()) continue;
      float top = 0;
      if (o->get<engine::UiRect>()) {
        top = engine::screenRectOf(*o).y;
      } else if (auto box = engine::spriteBounds(*o)) {
        top = e->view().worldToScreen({box->min.x, box->max.y, 0}).y;
      } else {
        continue;
      }
      ++titles;
      EXPECT_GE(top, kBannerStrip) << scene << ": " << name;
    }
  }
  EXPECT_GE(titles, 6);
}
