// The puzzle's scene contract: the menu and every level hold what the
// puzzle behaviours look up, so a missing piece is caught before anyone
// plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/media/audio_source.h"
#include "platform/media/particle_emitter.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "presentation/oscillators.h"
#include "puzzle/button_manager.h"
#include "puzzle/glass.h"
#include "puzzle/hint.h"
#include "puzzle/level_menu.h"
#include "puzzle/level_rules.h"
#include "puzzle/particle_generator.h"
#include "tests/puzzle/puzzle_support.h"
#include "tests/support/scene_folder.h"

using testing_support::eventsOf;

namespace {

// Collects through getAll, so an object carrying two components of type T contributes both, and
// the size of the result can be held against an exact count. The pointers are borrowed from the
// engine, so use them only while the scene's objects live. Nothing is filtered by visibility: a
// caller that cares must ask activeInHierarchy itself, as the control test below does.
template <class T>
std::vector<T*> all(const engine::Engine& e) {
  std::vector<T*> out;
  e.forEachObject([&](engine::Object& o) {
    for (T* t : o.getAll<T>()) out.push_back(t);
  });
  return out;
}

// The set's insert reports false in second when the name is already there, so the failure names
// the second holder. Unique names matter because these tests reach objects with find by name.
// Collider and Line are exempt: every drawn stroke makes another Line with Collider children, so
// those names repeat by design.
void expectUniqueNames(const engine::Engine& e, const std::string& scene) {
  std::set<std::string> seen;
  e.forEachObject([&](engine::Object& o) {
    if (o.name() == "Collider" || o.name() == "Line") return;
    EXPECT_TRUE(seen.insert(o.name()).second) << scene << ": two objects named " << o.name();
  });
}

// A button without a target sends its operation to its own object, so that object has to offer it.
// Buttons with an empty operation are skipped; the finished panel itself carries such a button.
void expectButtonOps(const engine::Engine& e, const std::string& scene) {
  for (engine::Button* b : all<engine::Button>(e)) {
    if (b->operation.empty()) continue;
    engine::Object& target = b->target ? *b->target : b->object();
    EXPECT_TRUE(target.offers(b->operation)) << scene << ": " << b->object().name() << " " << b->operation;
  }
}

}  // namespace

TEST(PuzzleContract, TheParticleTemplateIsThere) {
  auto g = puzzle_test::openLevel("1");
  const engine::Object* t = g.engine->findTemplate("DynamicParticle");
  // ASSERT is used wherever a later line dereferences or indexes the result. It leaves the whole
  // test at once, while EXPECT notes the failure and goes on.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tag(), "DynamicParticle");
  ASSERT_NE(t->get<engine::RigidBody2D>(), nullptr);
  EXPECT_EQ(t->get<engine::RigidBody2D>()->bodyType(), engine::BodyType::Dynamic);
  EXPECT_NE(t->get<engine::CircleCollider2D>(), nullptr);
  EXPECT_NE(t->get<engine::SpriteRenderer>(), nullptr);
  EXPECT_NE(t->get<game::DynamicParticle>(), nullptr);
}

TEST(PuzzleContract, EveryLevelHoldsWhatItsBehavioursLookUp) {
  for (const std::string& level : puzzle_test::levelScenes()) {
    auto g = puzzle_test::openLevel(level);
    engine::Engine& e = *g.engine;
    // One frame runs first, so the checks see the level after its behaviours have had a frame, and
    // a warning raised in that frame is already in the log read at the end of the loop.
    g.step();
    expectUniqueNames(e, level);
    expectButtonOps(e, level);

    auto glasses = e.findWithTag("GlassParent");
    // A failed ASSERT ends the test and not just this round of the loop, so the levels after a
    // broken one stay unchecked until it is mended.
    ASSERT_EQ(glasses.size(), 1u) << level;
    engine::Object* glass = glasses[0];
    ASSERT_NE(glass->get<engine::RigidBody2D>(), nullptr) << level;
    EXPECT_EQ(glass->get<engine::RigidBody2D>()->bodyType(), engine::BodyType::Static) << level;
    ASSERT_NE(glass->child(0), nullptr);
    EXPECT_NE(glass->child(0)->get<engine::SpriteRenderer>(), nullptr) << level << ": the face comes first";
    int fills = 0, outs = 0;
    for (auto& c : glass->children()) {
      // Each comparison adds 0 or 1, so these are plain counts: one fill and at least one out are
      // required below.
      fills += c->get<game::GlassFill>() != nullptr;
      outs += c->get<game::GlassOut>() != nullptr;
      if (c->get<game::GlassFill>() || c->get<game::GlassOut>()) {
        // The lookup is by the base collider type, so any shape will do. It has to be a trigger to
        // notice the drops without pushing them back.
        EXPECT_TRUE(c->get<engine::Collider2D>()->isTrigger()) << level;
      }
    }
    EXPECT_EQ(fills, 1) << level;
    EXPECT_GE(outs, 1) << level;

    auto taps = e.findWithTag("Interactive");
    ASSERT_GE(taps.size(), 1u) << level;
    for (engine::Object* tap : taps) {
      ASSERT_NE(tap->get<game::ParticleGenerator>(), nullptr) << level << " " << tap->name();
      // The first finished line is what enables the taps, so a generator saved as enabled would
      // pour before the player has drawn anything.
      EXPECT_FALSE(tap->get<game::ParticleGenerator>()->enabled()) << level;
      EXPECT_TRUE(tap->get<game::ParticleGenerator>()->particlesParent) << level;
      EXPECT_NE(tap->get<engine::AudioSource>(), nullptr) << level;
    }
    for (engine::Object* o : e.findWithTag("Obstacle")) {
      ASSERT_NE(o->get<engine::RigidBody2D>(), nullptr) << level << " " << o->name();
    }
    for (engine::Object* h : e.findAll("Hint1")) EXPECT_EQ(h->tag(), "Hint") << level;
    for (game::HintScript* h : all<game::HintScript>(e)) {
      ASSERT_TRUE(h->line) << level;
      // A hint's points are read as places in the level. A drawn line does the opposite and keeps
      // local points, because it has to follow its falling body.
      EXPECT_TRUE(h->line->useWorldSpace) << level;
    }
    // Moving parts are kinematic; only a swaying glass keeps its own body, which the level makes dynamic.
    for (game::TrignometricMovement* m : all<game::TrignometricMovement>(e)) {
      // The body is required of every mover, the swaying glass included; only the check for its
      // kind makes an exception for the glass.
      ASSERT_NE(m->object().get<engine::RigidBody2D>(), nullptr) << level;
      if (m->object().tag() != "GlassParent") {
        EXPECT_EQ(m->object().get<engine::RigidBody2D>()->bodyType(), engine::BodyType::Kinematic) << level;
      }
    }

    auto managers = all<game::GameManager>(e);
    ASSERT_EQ(managers.size(), 1u) << level;
    game::GameManager& gm = *managers[0];
    EXPECT_TRUE(gm.lineMaterial && gm.Pencil && gm.PenCapacity && gm.PenPercent) << level;
    EXPECT_TRUE(gm.Star1 && gm.Star2 && gm.Star3 && gm.LevComp) << level;
    EXPECT_FALSE(gm.SurpriseGlass.empty() || gm.HappyGlass.empty()) << level;
    EXPECT_NE(gm.Pencil->get<game::TrignometricRotation>(), nullptr) << level;
    // The pen bar works as a fraction of the ink: 1 is a full pen and 0 an empty one, which is why
    // it must start at 1 and match the text of 100 %.
    EXPECT_FLOAT_EQ(gm.PenCapacity->minValue, 0);
    EXPECT_FLOAT_EQ(gm.PenCapacity->maxValue, 1);
    EXPECT_FLOAT_EQ(gm.PenCapacity->value(), 1);
    EXPECT_FALSE(gm.PenCapacity->interactable) << level;
    EXPECT_EQ(gm.PenPercent->text, "100 %") << level;
    engine::Object* panel = gm.LevComp.get();
    EXPECT_FALSE(panel->activeSelf()) << level;
    // The panel's children are reached by index: 0 to 2 are the star images, which start hidden,
    // and the buttons follow from 3. Three stars and four operations give the minimum of 7.
    ASSERT_GE(panel->childCount(), 7u) << level;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NE(panel->child(i)->get<engine::Image>(), nullptr) << level;
      EXPECT_FALSE(panel->child(i)->activeSelf()) << level;
    }
    ASSERT_NE(panel->get<engine::Button>(), nullptr) << level << ": the panel keeps presses from the level";
    EXPECT_TRUE(panel->get<engine::Button>()->operation.empty());
    // Collecting into a set leaves the order of the buttons free and lets two share an operation,
    // but a missing or an additional operation breaks the equality.
    std::set<std::string> ops;
    for (std::size_t i = 3; i < panel->childCount(); ++i)
      ops.insert(panel->child(i)->get<engine::Button>()->operation);
    EXPECT_EQ(ops, (std::set<std::string>{"Reload", "Play", "NextLevel", "Close"})) << level;

    engine::Camera* camera = e.findComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    // Half a height of 5 shows 10 units from top to bottom, and on a 1920 by 1080 screen about 8.9
    // to either side of the camera. The strokes of the drawing tests are given in these units.
    EXPECT_FLOAT_EQ(camera->halfHeight, 5);
    EXPECT_NE(camera->object().get<engine::AudioSource>(), nullptr) << level;
    int effects = 0;
    for (auto& c : camera->object().children()) effects += c->get<engine::ParticleEmitter>() != nullptr;
    EXPECT_GE(effects, 1) << level;
    for (const char* b : {"ReloadButton", "HomeButton", "MenuButton"}) {
      ASSERT_NE(e.find(b), nullptr) << level << " " << b;
      EXPECT_NE(e.find(b)->get<engine::Button>(), nullptr) << level << " " << b;
    }
    // The hint button is there exactly when the level has hints to show.
    bool hints = !e.findAll("Hint1").empty();  // hidden from the first frame, so not by tag
    engine::Object* hintButton = e.find("HintButton");
    // A hint button that is absent and one that is present but inactive both count as not there,
    // so a level without hints may use either.
    EXPECT_EQ(hintButton != nullptr && hintButton->activeInHierarchy(), hints) << level;
    if (hintButton) {
      EXPECT_NE(hintButton->get<game::HintButton>(), nullptr) << level;
    }
    auto ideas = all<game::LevelIdea>(e);
    ASSERT_EQ(ideas.size(), 1u) << level;
    EXPECT_FALSE(ideas[0]->idea.empty()) << level;
    EXPECT_EQ(all<game::LevelBounds>(e).size(), 1u) << level;
    ASSERT_NE(e.find("OutOfWater"), nullptr) << level;
    EXPECT_FALSE(e.find("OutOfWater")->activeSelf()) << level;
    // The streamed text is evaluated only when the check fails, so the first warning is indexed
    // only when there is one.
    EXPECT_TRUE(eventsOf(e, "warning").empty()) << level << ": " << eventsOf(e, "warning")[0].fields.dump();
  }
}

// Every control of the HUD, the shown panel and the menu lies inside the
// screen and below the banner strip, as does the menu's title; the panel's
// row of buttons sits in the middle of the panel.
TEST(PuzzleContract, ControlsAndTitlesSitBelowTheBannerStrip) {
  // Screen rectangles grow downwards from the top left corner, so staying below the banner means y
  // of at least 100. The right and bottom edges are computed from the size: x 1800 with width 150
  // ends at 1950 and fails.
  auto expectReachable = [](const engine::Object& o, const std::string& scene) {
    constexpr float kBanner = 100;
    engine::Rect r = engine::screenRectOf(o);
    EXPECT_GE(r.y, kBanner) << scene << " " << o.name();
    EXPECT_GE(r.x, 0) << scene << " " << o.name();
    EXPECT_LE(r.x + r.w, 1920) << scene << " " << o.name();
    EXPECT_LE(r.y + r.h, 1080) << scene << " " << o.name();
  };
  std::vector<std::string> scenes = puzzle_test::levelScenes();
  scenes.push_back("LevelMenu");
  for (const std::string& scene : scenes) {
    auto g = puzzle_test::openLevel(scene);
    engine::Engine& e = *g.engine;
    g.step();
    // The menu has no such panel and skips this block. In a level the panel starts hidden, so it
    // is shown and given a frame before any rectangle is read; from then on its buttons count
    // among the active ones below.
    if (engine::Object* panel = e.find("LevComp")) {
      panel->setActive(true);
      g.step();
      engine::Rect whole = engine::screenRectOf(*panel);
      // Both start far outside the screen on the wrong side, so the first button replaces them.
      // The row is judged by its outer edges: one from 700 to 1220 has its middle at 960, and that
      // may differ from the panel's middle by one pixel at most.
      float left = 1e9f, right = -1e9f;
      for (const char* b : {"PanelReload", "PanelMenu", "PanelNext"}) {
        engine::Rect r = engine::screenRectOf(*e.find(b));
        left = std::min(left, r.x);
        right = std::max(right, r.x + r.w);
      }
      EXPECT_NEAR((left + right) / 2, whole.centre().x, 1) << scene << ": the panel's buttons are off centre";
    }
    int buttons = 0;
    engine::Object* list = e.find("LevelList");  // the level buttons scroll inside the list's view
    for (engine::Button* b : all<engine::Button>(e)) {
      // Level buttons that are scrolled out of view may rightly lie off the screen, so direct
      // children of the list are left out, and the scrolling view is checked in their place.
      if (!b->object().activeInHierarchy() || (list && b->object().parent() == list)) continue;
      expectReachable(b->object(), scene);
      ++buttons;
    }
    if (engine::Object* view = e.find("LevelScroll")) expectReachable(*view, scene);
    bool hints = !e.findAll("Hint1").empty();  // a level without hints has no hint button
    // The lower bound keeps the loop from passing because it found nothing. A level has the
    // panel's own button, its four operations and reload, home and menu, which makes 8; the hint
    // button makes 9.
    EXPECT_GE(buttons, scene == "LevelMenu" ? 1 : hints ? 9 : 8) << scene;
    if (engine::Object* title = e.find("Title")) expectReachable(*title, scene);
  }
}

TEST(PuzzleContract, TheMenuHoldsOneButtonPerLevelInOrder) {
  auto g = puzzle_test::openLevel("LevelMenu");
  engine::Engine& e = *g.engine;
  g.step();
  auto counters = all<game::LevelCounter>(e);
  ASSERT_EQ(counters.size(), 1u);
  engine::Object& list = counters[0]->object();
  std::vector<std::string> levels = puzzle_test::levelScenes();
  // Equal counts come first because the loop pairs child i with level i; a menu with the right
  // buttons in another order then fails on the name.
  ASSERT_EQ(list.childCount(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    engine::Object* b = list.child(i);
    EXPECT_EQ(b->name(), levels[i]);
    ASSERT_NE(b->get<engine::Button>(), nullptr) << levels[i];
    EXPECT_EQ(b->get<engine::Button>()->operation, "LevelMenu");
    EXPECT_NE(b->get<game::LockedLevels>(), nullptr) << levels[i];
    // The children of a level button are reached by index as well: 0 is the text and 1 holds the
    // three star images.
    ASSERT_NE(b->child(0), nullptr);
    EXPECT_NE(b->child(0)->get<engine::Text>(), nullptr) << levels[i];
    ASSERT_NE(b->child(1), nullptr);
    ASSERT_EQ(b->child(1)->childCount(), 3u) << levels[i];
    for (auto& star : b->child(1)->children()) EXPECT_NE(star->get<engine::Image>(), nullptr) << levels[i];
  }
  engine::Object* home = e.find("HomeButton");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->get<engine::Button>()->operation, "Home");
  EXPECT_NE(home->get<game::ButtonManager>(), nullptr);
  expectUniqueNames(e, "LevelMenu");
  expectButtonOps(e, "LevelMenu");
  EXPECT_TRUE(eventsOf(e, "warning").empty());
}
