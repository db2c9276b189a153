// The presentation contract of the game's scenes: every scene file carries
// the tap effect and a main camera with the screenshot aid, every sprite but
// the burst draws below it, and every frame animation has what it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/media/line_renderer.h"
#include "platform/media/particle_emitter.h"
#include "platform/sprites/sprite_base.h"
#include "platform/sprites/sprite_renderer.h"
#include "presentation/blink_animation.h"
#include "presentation/click_particle.h"
#include "presentation/take_screenshot.h"
#include "tests/support/game_engine.h"

namespace {

namespace fs = std::filesystem;

// The tests read the scene files in the source tree, so an edited scene is checked without being
// copied anywhere.
const std::string kScenes = BIRYANI_SOURCE_DIR "/scenes";
// The comparisons are strict, so everything else may have order 19 at most.
constexpr int kBurstOrder = 20;

// The menus and stations that show the blinking chef in a corner.
const std::vector<std::string> kChefScenes = {"MainMenu", "Selection_br", "cutting_br", "Mixing",
                                              "Boiling",  "Toping_br",    "Eating",     "LevelMenu"};

// Every scene file of the folder, whether in the build order or not.
std::vector<std::string> sceneFiles() {
  // These JSON files share the folder but hold no scene. Another such file has to be listed here,
  // or the tests below will try to open it as a scene and fail.
  const std::set<std::string> notScenes = {"build", "project", "settings", "resources"};
  std::vector<std::string> out;
  for (auto& entry : fs::directory_iterator(kScenes))
    if (entry.path().extension() == ".json" && !notScenes.count(entry.path().stem().string()))
      out.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting makes runs and their messages come in the same order
  // everywhere.
  std::sort(out.begin(), out.end());
  return out;
}

// Depth first, the object itself before its children, so one call on a root covers its whole tree.
void walk(engine::Object& o, const std::function<void(engine::Object&)>& fn) {
  fn(o);
  for (auto& c : o.children()) walk(*c, fn);
}

// Sorting orders of everything an object draws, but the tap burst's.
void expectBelowTheBurst(engine::Object& root, const std::string& where) {
  walk(root, [&](engine::Object& o) {
    for (auto* s : o.getAll<engine::SpriteBase>()) {
      EXPECT_LT(s->order, kBurstOrder) << where << ": sprite of \"" << o.name() << "\"";
    }
    for (auto* l : o.getAll<engine::LineRenderer>()) {
      EXPECT_LT(l->order, kBurstOrder) << where << ": line of \"" << o.name() << "\"";
    }
    // The exemption covers only the emitters on this object; its sprites and lines were already
    // checked above. The return leaves the lambda alone, so walk still goes down to its children.
    if (o.name() == "Click_Particale") return;
    for (auto* p : o.getAll<engine::ParticleEmitter>())
      EXPECT_LT(p->order, kBurstOrder) << where << ": particles of \"" << o.name() << "\"";
  });
}

TEST(PresentationContract, EverySceneHasOneTapEffectAndAShootingMainCamera) {
  std::vector<std::string> scenes = sceneFiles();
  // Guards against a wrong or nearly empty folder, with which the loops over scenes would pass
  // without checking anything.
  ASSERT_GT(scenes.size(), 10u);
  for (const std::string& scene : scenes) {
    // Each scene gets its own engine, so nothing left by the one before can satisfy a check.
    auto e = testing_support::gameEngine();
    ASSERT_EQ(e->openScene(scene), "") << scene;
    int effects = 0;
    // The effect is counted by its component, so a second copy under another name is found as
    // well; the name is asked for separately below.
    e->forEachObject([&](engine::Object& o) {
      if (!o.get<game::Click_Particle_Script>()) return;
      ++effects;
      EXPECT_NE(o.findChild("Click_Particale"), nullptr) << scene;
      EXPECT_NE(o.findChild("Click_1"), nullptr) << scene;
    });
    EXPECT_EQ(effects, 1) << scene << ": objects carrying Click_Particle_Script";
    EXPECT_NE(e->find("TapEffect"), nullptr) << scene;

    std::vector<engine::Object*> cameras = e->findWithTag("MainCamera");
    // The lines below use cameras[0], so the count has to be settled first. Two cameras with the
    // tag fail just as none does.
    ASSERT_EQ(cameras.size(), 1u) << scene;
    EXPECT_NE(cameras[0]->get<engine::Camera>(), nullptr) << scene;
    auto* shooter = cameras[0]->get<game::TakeScreenshot>();
    ASSERT_NE(shooter, nullptr) << scene << ": the main camera has no TakeScreenshot";
    // These settings have to be the same in every scene, so changing one means changing all the
    // scene files and the value here.
    EXPECT_FALSE(shooter->controlable) << scene;
    EXPECT_EQ(shooter->moveSpeed, 1) << scene;
    EXPECT_EQ(shooter->resolution, 3) << scene;
    EXPECT_EQ(shooter->imageName, "Screenshot_") << scene;
    EXPECT_EQ(shooter->customPath, "Screenshots/") << scene;
    EXPECT_FALSE(shooter->resetIndex) << scene;
  }
}

// The names of every resource template, as the resources file lists them.
std::vector<std::string> templateNames() {
  std::ifstream in(kScenes + "/resources.json");
  // With exceptions off, a missing or broken file gives a discarded value that is not an object.
  // The list then stays empty, and the test using it fails on the names it looks for instead of
  // throwing.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> out;
  if (doc.is_object() && doc.contains("templates"))
    for (const auto& t : doc["templates"]) out.push_back(t.value("name", ""));
  return out;
}

TEST(PresentationContract, EverySpriteOfScenesAndTemplatesDrawsBelowTheBurst) {
  auto e = testing_support::gameEngine();
  std::vector<std::string> names = templateNames();
  // Three names that have to be listed, which also keeps an empty list from passing the loop below
  // unnoticed.
  for (const char* name : {"PauseMenu", "TapEffect", "Chef"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  for (const std::string& name : names) {
    const engine::Object* t = e->findTemplate(name);
    ASSERT_NE(t, nullptr) << name;
    // The look-up returns a const template while walk takes a mutable object; the cast is
    // acceptable because the visit only reads sorting orders.
    expectBelowTheBurst(const_cast<engine::Object&>(*t), "template " + name);
  }
  for (const std::string& scene : sceneFiles()) {
    auto s = testing_support::gameEngine();
    ASSERT_EQ(s->openScene(scene), "") << scene;
    for (auto& root : s->roots()) expectBelowTheBurst(*root, scene);
  }
}

TEST(PresentationContract, FrameAnimationsHaveTheirSpriteTheirFramesAndTheirTargets) {
  for (const std::string& scene : sceneFiles()) {
    auto e = testing_support::gameEngine();
    ASSERT_EQ(e->openScene(scene), "") << scene;
    e->forEachObject([&](engine::Object& o) {
      auto* b = o.get<game::BlinkAnimation>();
      if (!b) return;
      std::string where = scene + ": \"" + o.name() + "\"";
      EXPECT_NE(o.get<engine::SpriteRenderer>(), nullptr) << where << " has no sprite renderer";
      // Only a looping animation needs frames; one that plays once may have an empty list, as it
      // then has nothing to show.
      if (b->loop) {
        EXPECT_FALSE(b->animArray.empty()) << where << " loops over no frames";
      }
      // An empty target means that no backward run is set up. A name has to match an object of the
      // same loaded scene.
      if (!b->repeatTarget.empty()) {
        EXPECT_NE(e->find(b->repeatTarget), nullptr) << where << ": no object \"" << b->repeatTarget << "\"";
      }
    });
  }
}

// A decorative loop: no collider, below the burst, shown from the start,
// two different frames at least, 0.1 s or more a frame, 4 s a cycle at most.
void expectDecorativeLoop(engine::Engine& e, const std::string& scene, const std::string& name) {
  engine::Object* o = e.find(name);
  ASSERT_NE(o, nullptr) << scene << ": no \"" << name << "\"";
  auto* b = o->get<game::BlinkAnimation>();
  ASSERT_NE(b, nullptr) << scene << ": \"" << name << "\" does not blink";
  EXPECT_TRUE(o->activeInHierarchy()) << scene << ": " << name;
  EXPECT_TRUE(b->loop) << scene << ": " << name;
  EXPECT_GE(b->time, 0.1f) << scene << ": " << name;
  // For example, 8 frames of 0.5 s make exactly 4 s and pass, while a ninth would fail.
  EXPECT_LE(b->time * static_cast<float>(b->animArray.size()), 4.0f) << scene << ": " << name;
  // Counted by path, so a list that repeats a picture to hold it longer still needs a second,
  // different one.
  std::set<std::string> distinct;
  for (auto& f : b->animArray) distinct.insert(f.path);
  EXPECT_GE(distinct.size(), 2u) << scene << ": " << name;
  // The climb to the root includes the parents, since a control on one of them would also make the
  // picture more than decoration. An object with a renderer and an animation has 2 = 1 + 1
  // components; a collider would make it 3, and an empty parent passes with 0.
  for (engine::Object* up = o; up; up = up->parent())
    EXPECT_EQ(up->components().size(),
              up->getAll<engine::SpriteRenderer>().size() + up->getAll<game::BlinkAnimation>().size())
        << scene << ": \"" << up->name() << "\" carries more than its picture (a collider, a control?)";
}

TEST(PresentationContract, TheChefBlinksInEveryMenuAndStationAndTheTitleGlints) {
  for (const std::string& scene : kChefScenes) {
    auto e = testing_support::gameEngine();
    ASSERT_EQ(e->openScene(scene), "") << scene;
    // The eyes are looked up by their own name, so the chef they belong to is asked for
    // separately.
    ASSERT_NE(e->find("Chef"), nullptr) << scene;
    expectDecorativeLoop(*e, scene, "ChefEyes");
  }
  auto e = testing_support::gameEngine();
  ASSERT_EQ(e->openScene("MainMenu"), "");
  expectDecorativeLoop(*e, "MainMenu", "TitleGlint");
}

// Steps a scene for a cycle and a half and checks, every frame, that the
// object shows the frame its pace says: in order, and over again.
void expectPlaysInOrder(const std::string& scene, const std::string& name) {
  auto e = testing_support::gameEngine();
  ASSERT_EQ(e->openScene(scene), "") << scene;
  // Time is measured from the end of this first step, so it has to come before began is read.
  e->step();  // the behaviour begins
  double began = e->clock().time();
  engine::Object* o = e->find(name);
  ASSERT_NE(o, nullptr) << scene << ": " << name;
  auto* b = o->get<game::BlinkAnimation>();
  auto* shown = o->get<engine::SpriteRenderer>();
  ASSERT_TRUE(b && shown && !b->animArray.empty()) << scene << ": " << name;
  std::string initial = shown->sprite.path;
  // One and a half cycles take the check past the wrap from the last frame to the first.
  double cycle = b->time * static_cast<double>(b->animArray.size());
  int wrong = 0;
  while (e->clock().time() - began < cycle * 1.5) {
    e->step();
    double since = e->clock().time() - began;
    // k is the number of waits that have ended. With three frames of 0.5 s, 0.5 s gives k = 1 and
    // frame 0, and 2.0 s gives k = 4 and frame 3 % 3 = 0 again. The small addition keeps a
    // quotient just under a whole number from being cut down to the one before.
    auto k = static_cast<std::size_t>(since / b->time + 1e-6);
    // k is unsigned, so k - 1 may be taken only after zero has been handled; until the first wait
    // ends, the initial sprite is expected.
    std::string expected = k == 0 ? initial : b->animArray[(k - 1) % b->animArray.size()].path;
    // Every mismatch is counted, but only the first three are printed, so a wrong pace does not
    // flood the log.
    if (shown->sprite.path != expected && wrong++ < 3)
      ADD_FAILURE() << scene << ": \"" << name << "\" shows " << shown->sprite.path << " at " << since
                    << " s, not " << expected;
  }
  EXPECT_EQ(wrong, 0) << scene << ": " << name;
}

TEST(PresentationContract, TheChefsEyesAndTheTitleGlintGoThroughTheirFramesAndStartOver) {
  for (const std::string& scene : kChefScenes) expectPlaysInOrder(scene, "ChefEyes");
  expectPlaysInOrder("MainMenu", "TitleGlint");
}

}  // namespace
