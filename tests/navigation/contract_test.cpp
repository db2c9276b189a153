// The scene contract: every scene of the build order loads, and every
// object, button and operation its behaviours look up is there, so a
// missing one is caught before anyone plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "cooking/cutting_br.h"
#include "cooking/drag.h"
#include "cooking/knife_stroke.h"
#include "cooking/selection_br.h"
#include "navigation/back_key.h"
#include "navigation/exit_dialog.h"
#include "navigation/loading.h"
#include "navigation/main_menu.h"
#include "navigation/paused_menu.h"
#include "navigation/rate_us_dailouge.h"
#include "navigation/settings_panel.h"
#include "navigation/sprite_button.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_emitter.h"
#include "platform/physics/box_collider.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_rect.h"
#include "tests/navigation/nav_support.h"

using game::SpriteButton;
using testing_support::eventsOf;

namespace {

// The flow's scenes, then the puzzle's menu and its levels "1", "2", ... in order.
const std::vector<std::string> kBuildOrder = [] {
  // Ten named scenes and then "1" to "40" make 50 entries. The list is written out by hand and not
  // read from the game, so a scene added, removed or moved there has to be changed here as well.
  std::vector<std::string> order = {"Startup", "MainMenu",  "Selection_br", "cutting_br", "Mixing",
                                    "Boiling", "Toping_br", "Eating",       "Loading_br", "LevelMenu"};
  for (int level = 1; level <= 40; ++level) order.push_back(std::to_string(level));
  return order;
}();
// The cooking scenes carry the pause panel from its template.
const std::set<std::string> kWithPausePanel = {"Selection_br", "cutting_br", "Mixing",
                                               "Boiling",      "Toping_br",  "Eating"};

template <class T>
bool sceneHas(const engine::Engine& e) {
  bool found = false;
  // Once found is true the || skips the lookup, so a later object without the component cannot
  // reset it.
  e.forEachObject([&](engine::Object& o) { found = found || o.get<T>() != nullptr; });
  return found;
}

// An ASSERT in a helper leaves only the helper. The calling test goes on after a missing object,
// so one run can report several.
void expectButton(const engine::Engine& e, const std::string& scene, const std::string& name) {
  engine::Object* o = e.find(name);
  ASSERT_NE(o, nullptr) << scene << ": no object \"" << name << "\"";
  EXPECT_NE(o->get<SpriteButton>(), nullptr) << scene << ": \"" << name << "\" is not a sprite button";
}

// What every sprite button of a scene needs: its sprite, its frames, and a
// target that offers the operations it names.
void expectButtonsWork(const engine::Engine& e, const std::string& scene) {
  // The ASSERTs return from the lambda alone, so a button without a target ends its own checks
  // while the scene's other buttons are still looked at.
  e.forEachObject([&](engine::Object& o) {
    SpriteButton* b = o.get<SpriteButton>();
    if (!b) return;
    std::string where = scene + ": button \"" + o.name() + "\"";
    EXPECT_TRUE(b->sprite) << where << " has no toolkit sprite";
    EXPECT_NE(b->buttonUpSpriteId, -1) << where;
    // The down and pressed frames are optional: an empty name is accepted, but a name that is
    // given must have resolved to an id other than -1. The up frame is required of every button.
    if (!b->buttonDownSprite.empty()) {
      EXPECT_NE(b->buttonDownSpriteId, -1) << where;
    }
    if (!b->buttonPressedSprite.empty()) {
      EXPECT_NE(b->buttonPressedSpriteId, -1) << where;
    }
    // Must come before the offers() calls, which go through the target.
    ASSERT_TRUE(b->targetObject) << where << " has no target";
    ASSERT_FALSE(b->ActionUp.empty()) << where;
    EXPECT_TRUE(b->targetObject->offers(b->ActionUp)) << where << ": target offers no " << b->ActionUp;
    if (!b->ActionDown.empty()) {
      EXPECT_TRUE(b->targetObject->offers(b->ActionDown)) << where;
    }
  });
}

}  // namespace

TEST(SceneContract, TheBuildOrderIsTheFlowsOrder) {
  auto e = nav_test::openGame("Startup");
  EXPECT_EQ(e->buildOrder(), kBuildOrder);
}

// Opens each scene in a fresh engine, lets it run briefly, then picks the checks by the behaviours
// it finds there, not by the scene's name. A new scene in the build order is thus covered without
// a new test. An ASSERT in the body ends the whole loop, so the scenes after it go unchecked in
// that run.
TEST(SceneContract, EverySceneHoldsWhatItsBehavioursLookUp) {
  for (const std::string& scene : kBuildOrder) {
    // "Eating" is reached by way of "Toping_br", because opened directly it would lack what that
    // scene hands over.
    auto e = nav_test::openGame(scene == "Eating" ? "Toping_br" : scene);
    if (scene == "Eating") {
      // "Eating" serves what the serving station carries in.
      e->dispatch([&] { e->find("Serving")->invoke("next"); });
      ASSERT_TRUE(nav_test::runUntilScene(*e, "Eating", 2));
    }
    ASSERT_EQ(e->sceneName(), scene);
    // A panel that starts hidden sets its buttons up when first shown.
    e->forEachObject([&](engine::Object& o) {
      if (auto* r = o.get<game::RateUSDailouge>(); r && r->CallOut) r->CallOut->setActive(true);
    });
    // Gives the panels just shown some frames to set their buttons up; expectButtonsWork below
    // would otherwise find frames without ids.
    testing_support::runFor(*e, 0.2);

    if (sceneHas<game::loading_br>(*e) || sceneHas<game::loading_br1>(*e)) {
      EXPECT_NE(e->find("l"), nullptr) << scene << ": no loading bar \"l\"";
      engine::Object* bg = e->find("bg");
      // An ASSERT, since the next line reads a component of the object; the bar above is only
      // tested for presence, so an EXPECT is enough.
      ASSERT_NE(bg, nullptr) << scene << ": no music \"bg\"";
      EXPECT_NE(bg->get<game::BgSoundScript>(), nullptr) << scene;
    }
    if (sceneHas<game::ExitDialog>(*e)) {
      EXPECT_NE(e->find("ExitDialog"), nullptr) << scene;
      EXPECT_FLOAT_EQ(e->find("ExitDialog")->position().x, -10) << scene << ": the dialog starts out of view";
      for (const char* b : {"play", "privacy-policy", "more-games"}) expectButton(*e, scene, b);
    }
    e->forEachObject([&](engine::Object& o) {
      if (auto* m = o.get<game::MainMenu>()) {
        EXPECT_TRUE(m->obj) << scene << ": MainMenu.obj is unset";
      }
      if (auto* a = o.get<game::AcceptPanel>()) {
        EXPECT_TRUE(a->panel) << scene << ": AcceptPanel.panel is unset";
      }
    });
    if (sceneHas<game::Paused_Menu>(*e)) {
      EXPECT_NE(e->find("P_Bg"), nullptr) << scene;
      EXPECT_NE(e->find("P_Shade"), nullptr) << scene;
      expectButton(*e, scene, "P_Resume_X");
      // A level's pause button is a UI button of its HUD row, like its neighbours.
      if (engine::Object* pause = e->find("Paused_Menu"); pause && pause->get<engine::Button>())
        EXPECT_EQ(pause->get<engine::Button>()->operation, "Paused_Fun") << scene;
      else
        expectButton(*e, scene, "Paused_Menu");
      // The pause panel leads to the settings, so any scene with the one must hold the other; the
      // block below then checks its parts.
      EXPECT_TRUE(sceneHas<game::SettingsPanel>(*e)) << scene << ": the pause panel opens no settings";
    }
    if (sceneHas<game::SettingsPanel>(*e)) {
      for (const char* name : {"S_Window", "S_Sound", "S_SoundState", "S_Music", "S_MusicState",
                               "S_Vibration", "S_VibrationState", "S_Close"})
        EXPECT_NE(e->find(name), nullptr) << scene << ": no \"" << name << "\"";
    }
    expectButtonsWork(*e, scene);
    // Catches whatever the behaviours warned of while the scene ran, even where no check above
    // names it. The message is built only on failure, so [0] is not read from an empty list.
    EXPECT_TRUE(eventsOf(*e, "warning").empty()) << scene << ": " << eventsOf(*e, "warning")[0].fields.dump();
  }
}

TEST(SceneContract, ThePausePanelStartsClosedWithItsButtons) {
  for (const std::string& scene : kWithPausePanel) {
    auto e = nav_test::openGame(scene);
    e->step();
    ASSERT_TRUE(sceneHas<game::Paused_Menu>(*e)) << scene;

    // The panel starts closed: scale 0, pause on, resume off.
    EXPECT_EQ(e->find("P_Bg")->localScale(), (engine::Vec3{0, 0, 0})) << scene;
    EXPECT_TRUE(e->find("Paused_Menu")->get<SpriteButton>()->enabled()) << scene;
    EXPECT_FALSE(e->find("P_Resume_X")->get<SpriteButton>()->enabled()) << scene;
    std::map<std::string, std::vector<int>> actions;  // ActionUp -> item numbers
    // Groups the panel's direct children by operation. Comparing whole lists checks the number of
    // buttons too: {0} means exactly one button with item number 0. An operation nobody has yields
    // an empty list and fails the comparison.
    for (auto& child : e->find("P_Bg")->children())
      if (auto* b = child->get<SpriteButton>()) actions[b->ActionUp].push_back(b->itemNumber);
    EXPECT_EQ(actions["Resume_Fun"], std::vector<int>{0}) << scene;
    EXPECT_EQ(actions["Home_Fun"], std::vector<int>{0}) << scene;
    EXPECT_EQ(actions["Back_Fun"], std::vector<int>{0}) << scene;
    EXPECT_EQ(actions["Restart_Fun"], std::vector<int>{0}) << scene;
    // Three buttons share this operation and differ only in item number, so the numbers must be
    // distinct; the comparison also fixes their order among the children.
    EXPECT_EQ(actions["Social_Buttons"], (std::vector<int>{1, 2, 3})) << scene;
    EXPECT_EQ(actions["Settings_Fun"], std::vector<int>{0}) << scene;
    EXPECT_FALSE(e->find("P_Shade")->activeSelf()) << scene << ": the shade starts hidden";
  }
}

// ---- the cooking screens ----------------------------------------------------

namespace {

// The house banner takes presses in the top strip of the screen.
constexpr float kBannerStrip = 100;

// Requires the whole sprite, not just its centre, to lie on the screen and below the banner strip.
// A button whose top edge is at pixel 90 fails; one at 100 passes.
void expectReachable(const engine::Engine& e, const std::string& scene, const std::string& name) {
  engine::Object* o = e.find(name);
  ASSERT_NE(o, nullptr) << scene << ": no \"" << name << "\"";
  auto box = engine::spriteBounds(*o);
  ASSERT_TRUE(box) << scene << ": \"" << name << "\" shows nothing";
  engine::View view = e.view();
  // World y grows upwards and screen y downwards, so the box's largest y gives the top edge on the
  // screen.
  engine::Vec2 topLeft = view.worldToScreen({box->min.x, box->max.y, 0});
  engine::Vec2 bottomRight = view.worldToScreen({box->max.x, box->min.y, 0});
  EXPECT_GE(topLeft.x, 0) << scene << ": " << name;
  EXPECT_GE(topLeft.y, kBannerStrip) << scene << ": " << name << " reaches into the banner strip";
  EXPECT_LE(bottomRight.x, engine::kScreenWidth) << scene << ": " << name;
  EXPECT_LE(bottomRight.y, engine::kScreenHeight) << scene << ": " << name;
}

// Objects are found by name, so with two of the same name a lookup could check or move the wrong
// one. insert() reports false for a name already in the set.
void expectUniqueNames(const engine::Engine& e, const std::string& scene) {
  std::set<std::string> seen;
  e.forEachObject([&](engine::Object& o) {
    EXPECT_TRUE(seen.insert(o.name()).second) << scene << ": two \"" << o.name() << "\"";
  });
}

// Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a failure
// it returns null, so callers must test the pointer before using it.
template <class T>
T* part(const engine::Engine& e, const std::string& name) {
  engine::Object* o = e.find(name);
  EXPECT_NE(o, nullptr) << "no object \"" << name << "\"";
  T* c = o ? o->get<T>() : nullptr;
  EXPECT_NE(c, nullptr) << "\"" << name << "\" lacks a part";
  return c;
}

}  // namespace

TEST(SceneContract, TheSelectionScreenHoldsItsListHighlightAndControls) {
  auto e = nav_test::openGame("Selection_br");
  e->step();
  ASSERT_NE(e->findComponent<game::selection_br>(), nullptr);
  EXPECT_FALSE(sceneHas<game::BackKey>(*e));
  expectUniqueNames(*e, "Selection_br");

  auto* scroll = part<engine::ScrollView>(*e, "Panel");
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->horizontal);
  EXPECT_FALSE(scroll->vertical);
  engine::Rect viewport = engine::screenRectOf(*e->find("Panel"));
  // A positive hidden width means there is something to scroll to; at zero, no drag could bring
  // further cards into view.
  EXPECT_GT(scroll->hiddenSize().x, 0) << "the list is wider than its view";
  EXPECT_GE(viewport.y, kBannerStrip);
  EXPECT_LE(viewport.y + viewport.h, engine::kScreenHeight);
  int cardsInView = 0;
  for (const char* dish : {"Mumbai", "Hyderabad", "Lucknow", "Lahore", "Karachi", "Aloo"}) {
    SCOPED_TRACE(dish);
    auto* b = part<engine::Button>(*e, dish);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->operation, "Plates");
    ASSERT_TRUE(b->target);
    EXPECT_NE(b->target->get<game::selection_br>(), nullptr);
    engine::Object* card = e->find(dish);
    EXPECT_NE(card->get<engine::Image>(), nullptr);
    bool named = false;
    // The label must be a direct child of the card and spell the object's name exactly; the same
    // text elsewhere in the scene does not count.
    e->forEachObject([&](engine::Object& o) {
      if (auto* t = o.get<engine::Text>(); t && t->text == dish && o.parent() == card) named = true;
    });
    EXPECT_TRUE(named);
    engine::Rect r = engine::screenRectOf(*card);
    // Counts only cards lying wholly inside the view, so one cut off at an edge adds nothing.
    // Three or four of the six must fit, which leaves the others to scrolling.
    if (r.x >= viewport.x && r.x + r.w <= viewport.x + viewport.w) ++cardsInView;
  }
  EXPECT_GE(cardsInView, 3);
  EXPECT_LE(cardsInView, 4);
  auto* holo = part<engine::ParticleEmitter>(*e, "holo");
  ASSERT_NE(holo, nullptr);
  EXPECT_TRUE(holo->overCanvas) << "the highlight shows over the list";
  auto* puzzle = part<SpriteButton>(*e, "puzzle");
  ASSERT_NE(puzzle, nullptr);
  EXPECT_EQ(puzzle->ActionUp, "lasslevel");
  for (const char* control : {"puzzle", "Paused_Menu"}) expectReachable(*e, "Selection_br", control);
}

TEST(SceneContract, TheCuttingBoardHoldsEverythingItsStrokesUse) {
  auto e = nav_test::openGame("cutting_br");
  ASSERT_NE(e->findComponent<game::Cutting_br>(), nullptr);
  EXPECT_EQ(e->findComponents<game::Cutting_br>().size(), 1u);
  EXPECT_FALSE(sceneHas<game::BackKey>(*e));
  expectUniqueNames(*e, "cutting_br");

  engine::Object* knife = e->find("knif");
  ASSERT_NE(knife, nullptr);
  EXPECT_NE(knife->get<engine::SpriteRenderer>(), nullptr);
  EXPECT_NE(knife->get<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(knife->getAll<game::Drag>().size(), 1u);
  // Compared exactly, so moving the knife in the scene means changing these numbers too.
  EXPECT_EQ(knife->localPosition(), (engine::Vec3{0.727f, -1.758f, 0}));

  // Each vegetable's child i is its slice i + 1; all are shown, only the first to cut is armed.
  const std::pair<const char*, const char*> vegetables[] = {
      {"potato", "potato"}, {"onion", "on"}, {"kira", "kr"}, {"tomato", "tm"}};
  // Slices are cut from the highest number down, so the armed one is each vegetable's last child:
  // potato has 5 slices and the others 7. Armed means that its collider is on.
  const std::set<std::string> armed = {"potato5", "on7", "kr7", "tm7"};
  for (auto [name, prefix] : vegetables) {
    engine::Object* v = e->find(name);
    ASSERT_NE(v, nullptr) << name;
    EXPECT_EQ(v->childCount(), std::string(name) == "potato" ? 5u : 7u) << name;
    for (std::size_t i = 0; i < v->childCount(); ++i) {
      engine::Object* s = v->child(i);
      // Ties the child index to the name: child 0 of onion must be "on1" and child 6 "on7".
      // Reordering the children in the scene breaks this even if all the names are still there.
      EXPECT_EQ(s->name(), prefix + std::to_string(i + 1));
      ASSERT_NE(s->get<engine::SpriteRenderer>(), nullptr) << s->name();
      ASSERT_NE(s->get<engine::BoxCollider>(), nullptr) << s->name();
      EXPECT_TRUE(s->get<engine::SpriteRenderer>()->enabled()) << s->name();
      EXPECT_EQ(s->get<engine::BoxCollider>()->enabled(), armed.count(s->name()) == 1) << s->name();
      EXPECT_LT(knife->position().z, s->position().z)
          << "the knife lies nearer the camera than " << s->name();
    }
    // Waiting out of view until its group brings it in.
    EXPECT_GT(e->view().worldToScreen(v->position()).x - 200, engine::kScreenWidth) << name;
  }
  // Checks the stroke table against the scene: a slice renamed in only one of the two shows up
  // here.
  for (const game::StrokeRow& row : game::strokeTable()) {
    engine::Object* s = e->find(row.slice);
    ASSERT_NE(s, nullptr) << row.slice;
  }
  for (auto [name, count] : {std::pair{"potato_bl", 5u}, std::pair{"onion_bl", 4u}, std::pair{"kira_bl", 7u},
                             std::pair{"tomato_bl", 4u}}) {
    engine::Object* pieces = e->find(name);
    ASSERT_NE(pieces, nullptr) << name;
    EXPECT_GE(pieces->childCount(), count) << name;
    // For onion and tomato the count is a minimum and extra pieces are allowed; potato and kira
    // must have exactly 5 and 7.
    if (std::string(name) == "potato_bl" || std::string(name) == "kira_bl") {
      EXPECT_EQ(pieces->childCount(), count) << name;
    }
    for (auto& piece : pieces->children()) {
      auto* sprite = piece->get<engine::SpriteRenderer>();
      ASSERT_NE(sprite, nullptr) << piece->name();
      EXPECT_FALSE(sprite->enabled()) << piece->name() << " starts hidden";
    }
  }
  for (const char* name : {"bowl_potato", "bowl_onion", "bowl_kira", "bowl_tomato", "board"})
    EXPECT_NE(e->find(name), nullptr) << name;
  EXPECT_GT(e->view().worldToScreen(e->find("bowl_potato")->position()).x, engine::kScreenWidth);
  for (const char* name : {"cut", "mc", "well_done", "line"}) {
    // part() has already reported a missing source, so the test below only avoids using null and
    // lets the other sounds be checked.
    auto* source = part<engine::AudioSource>(*e, name);
    if (source) {
      EXPECT_FALSE(source->clip.empty()) << name;
    }
  }
  // The returned pointers are dropped on purpose: the EXPECTs inside part() are the check.
  for (const char* name : {"03", "final"}) part<engine::ParticleEmitter>(*e, name);
  // A set shows only that an id is present; two groups with the same id would still count as 1.
  std::set<std::string> groups;
  for (auto& g : e->sceneData().groups) groups.insert(g.id);
  for (const char* id : {"2", "3", "4", "5", "30"}) EXPECT_EQ(groups.count(id), 1u) << "group " << id;

  for (auto [name, op] : {std::pair{"home", "home"}, std::pair{"next", "next"}}) {
    auto* b = part<SpriteButton>(*e, name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ActionUp, op);
    ASSERT_TRUE(b->targetObject);
    EXPECT_NE(b->targetObject->get<game::Cutting_br>(), nullptr) << name;
  }
  // The position is a single point. Taking off 150 pixels requires that even a picture reaching
  // that far to its left is still beyond the right edge.
  EXPECT_GT(e->view().worldToScreen(e->find("next")->position()).x - 150, engine::kScreenWidth)
      << "next waits out of view";
  // "next" is left out here because it is still off the screen; it gets the same check once its
  // group has run.
  for (const char* control : {"home", "Paused_Menu", "knif"}) expectReachable(*e, "cutting_br", control);
  // Once group "30" has brought it in, "next" is reachable too.
  e->system<engine::Tweens>()->startGroup("30");
  // The wait must outlast the group's movement, or the bounds would be measured while the button
  // is still on its way in.
  testing_support::runFor(*e, 1.5);
  expectReachable(*e, "cutting_br", "next");
}

// The levels carry the pause panel written out from its template (the pause
// button moved into their HUD): it must not drift from the template.
TEST(SceneContract, TheLevelsPausePanelIsTheTemplatesWithoutItsButton) {
  // The macro must expand to a string literal, which the compiler joins to "/scenes/". The files
  // are read straight from the source tree, without an engine.
  const std::string scenes = BIRYANI_SOURCE_DIR "/scenes/";
  nlohmann::json templates =
      nlohmann::json::parse(testing_support::slurp(scenes + "resources.json"))["templates"];
  // Stays null when no template has the name, which the ASSERT below catches before the children
  // are touched.
  nlohmann::json expected;
  for (const auto& t : templates)
    if (t["name"] == "PauseMenu") expected = t;
  ASSERT_TRUE(expected.is_object());
  // A reference into the copy, so erasing here edits expected itself and leaves templates whole.
  auto& children = expected["children"];
  // Only direct children are filtered. value() supplies "" for a child without a name, which is
  // therefore kept.
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](const nlohmann::json& c) { return c.value("name", "") == "Paused_Menu"; }),
                 children.end());
  for (const std::string& level : kBuildOrder) {
    // Levels are the entries that start with a digit, "1" to "40"; "Startup" and the other named
    // scenes are skipped. The cast is needed because isdigit is undefined for negative char
    // values.
    if (!std::isdigit(static_cast<unsigned char>(level[0]))) continue;
    nlohmann::json scene = nlohmann::json::parse(testing_support::slurp(scenes + level + ".json"));
    // Fresh for each level: without a "PauseMenu" object it stays null and the comparison fails,
    // instead of passing on the previous level's panel.
    nlohmann::json found;
    for (const auto& o : scene["objects"])
      if (o.value("name", "") == "PauseMenu") found = o;
    // Compares the whole tree, so any changed field, extra child or different child order fails,
    // while the order of keys within an object does not matter.
    EXPECT_EQ(found, expected) << level << ": run scripts/make_levels.py again";
  }
}
