// The pan stations' scene contract: every object the pour and stir rows and
// the stations look up is in "Mixing" and "Boiling" with the parts it is
// used for, every group they start exists, and the utensils start out of
// view and come to rest within reach.
#include <gtest/gtest.h>

#include <set>

#include "cooking/boiling_br.h"
#include "cooking/drag.h"
#include "cooking/mixing_br.h"
#include "cooking/pan_steps.h"
#include "navigation/sprite_button.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_emitter.h"
#include "platform/physics/box_collider.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/sprites/toolkit_sprite.h"
#include "tests/cooking/cooking_support.h"

namespace {

// The view is a 16:9 frame centred on the origin and 2.5 units high on either side of it, so
// kHalfWidth is 2.5 * 16 / 9, about 4.44. The bounds checks below compare picture edges with these
// limits.
constexpr float kHalfWidth = 2.5f * 16 / 9, kHalfHeight = 2.5f;
// The strip takes 100/1080 of the full height of 5 units, about 0.46, which puts its lower edge at
// about 2.04. The float 100.f matters: in integers 100 / 1080 is 0 and the strip would have no
// height.
constexpr float kBannerBottom = kHalfHeight - 100.f / 1080 * 2 * kHalfHeight;

// The pour rows and the stir row are viewed, not copied, so the tables behind them must outlive
// the Station. The groups and names are the struct's own copies.
struct Station {
  const char* scene;
  std::span<const game::PourRow> pours;
  const game::StirRow& stir;
  std::vector<std::string> groups;
  std::vector<std::string> names;  // looked up by the station and the steps
};

// Both stations share one list of names, and "Mixing" adds the four that belong to its book and
// its hand-over effects. The group lists differ too: "Boiling" has no "7", "8" or "10", so they
// can't be merged into one.
std::vector<Station> stations() {
  std::vector<std::string> common = {"pan", "E",       "pop", "done",   "pik", "fry",  "b",   "bul",
                                     "add", "add_oil", "b2",  "finger", "fir", "home", "next"};
  std::vector<std::string> mixing = common, boiling = common;
  for (const char* n : {"Menu book", "book_top", "final", "line"}) mixing.push_back(n);
  return {
      {"Mixing",
       game::mixingPours(),
       game::mixingStir(),
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "30"},
       mixing},
      {"Boiling",
       game::boilingPours(),
       game::boilingStir(),
       {"1", "2", "3", "4", "5", "6", "9", "11", "12", "30"},
       boiling},
  };
}

// T can't be deduced from the arguments, so each call names it. The ASSERT leaves this helper
// alone when the object is missing: the null pointer is not followed, and the calling test goes on
// to its next name.
template <class T>
void expectPart(const engine::Engine& e, const std::string& scene, const std::string& name,
                const char* part) {
  engine::Object* o = e.find(name);
  ASSERT_NE(o, nullptr) << scene << ": no \"" << name << "\"";
  EXPECT_NE(o->get<T>(), nullptr) << scene << ": \"" << name << "\" has no " << part;
}

// The whole id has to match, so "1" does not find "11".
bool hasGroup(const engine::Engine& e, const std::string& id) {
  for (const auto& g : e.sceneData().groups)
    if (g.id == id) return true;
  return false;
}

TEST(PanContract, EveryNameTheStepsAndStationsLookUpIsThere) {
  for (const Station& s : stations()) {
    SCOPED_TRACE(s.scene);
    // Each station gets an engine of its own, so nothing carries over from the scene before.
    auto e = cooking_test::openGame(s.scene);
    for (const std::string& n : s.names) EXPECT_NE(e->find(n), nullptr) << n;
    for (const char* n : {"pop", "done", "fry", "add", "add_oil"})
      expectPart<engine::AudioSource>(*e, s.scene, n, "AudioSource");
    EXPECT_TRUE(e->find("fry")->get<engine::AudioSource>()->loop) << "the sizzle loops until stopped";
    for (const char* n : {"pik", "b", "bul", "fir"})
      expectPart<engine::ParticleEmitter>(*e, s.scene, n, "ParticleEmitter");
    expectPart<engine::SpriteRenderer>(*e, s.scene, "pan", "SpriteRenderer");
    EXPECT_EQ(e->find("pan")->get<engine::BoxCollider>(), nullptr) << "a press on the pan reaches nothing";
    for (const char* n : {"b2", "home", "next"})
      expectPart<game::SpriteButton>(*e, s.scene, n, "SpriteButton");
    expectPart<engine::SpriteRenderer>(*e, s.scene, "finger", "SpriteRenderer");

    for (const game::PourRow& row : s.pours) {
      SCOPED_TRACE(row.bowl);
      expectPart<game::Drag>(*e, s.scene, row.bowl, "Drag");
      expectPart<engine::BoxCollider>(*e, s.scene, row.bowl, "BoxCollider");
      expectPart<engine::ParticleEmitter>(*e, s.scene, row.emitter, "ParticleEmitter");
      expectPart<engine::AudioSource>(*e, s.scene, row.sound, "AudioSource");
      // A row's content may be null, and then there is no picture to look for. The same goes for
      // alooGroup below.
      if (row.content) {
        expectPart<engine::SpriteRenderer>(*e, s.scene, row.content, "SpriteRenderer");
      }
      expectPart<engine::SpriteRenderer>(*e, s.scene, row.layer, "SpriteRenderer");
      EXPECT_TRUE(hasGroup(*e, row.group)) << row.group;
      if (row.alooGroup) {
        EXPECT_TRUE(hasGroup(*e, row.alooGroup)) << row.alooGroup;
      }
    }
    expectPart<game::Drag>(*e, s.scene, s.stir.spoon, "Drag");
    expectPart<engine::BoxCollider>(*e, s.scene, s.stir.spoon, "BoxCollider");
    for (const char* layer : s.stir.fading) {
      // This stops the whole test, the remaining station included, because the next two checks
      // follow the pointer.
      ASSERT_NE(e->find(layer), nullptr) << layer;
      EXPECT_EQ(e->find(layer)->parent(), e->find("pan")) << layer << " travels with the pan";
      EXPECT_EQ(e->find(layer)->localScale().x, 0) << layer << " starts at scale 0";
    }
    for (const std::string& id : s.groups) EXPECT_TRUE(hasGroup(*e, id)) << id;
    for (const char* g : {s.stir.firstGroup, s.stir.secondGroup}) EXPECT_TRUE(hasGroup(*e, g)) << g;

    // Names are unique, so the name dispatch finds the utensil it means
    // (the first-time hands all share theirs, and are no utensil).
    std::set<std::string> seen;
    // insert reports false in second when the name is already in the set, so a repeated name fails
    // at its second object and is printed there. The finished set also answers the "bg" check that
    // follows.
    e->forEachObject([&](engine::Object& o) {
      if (o.name() == "TutorialHand") return;
      EXPECT_TRUE(seen.insert(o.name()).second) << o.name();
    });
    EXPECT_EQ(seen.count("bg"), 0u) << "the music comes with the loading scene";
    EXPECT_TRUE(cooking_test::warnings(*e, "").empty());
  }
}

// The clip is played by itself, with no spoon, and stepped until it stops. It has to stop on the
// frame that the stir row names as its finish.
TEST(PanContract, TheStirringClipPlaysOnceAndEndsOnTheFinishFrame) {
  for (const Station& s : stations()) {
    SCOPED_TRACE(s.scene);
    auto e = cooking_test::openGame(s.scene);
    engine::Object* mix = e->find("Mixing_layer");
    ASSERT_NE(mix, nullptr);
    auto* sprite = mix->get<engine::ToolkitSprite>();
    auto* animator = mix->get<engine::SpriteAnimator>();
    ASSERT_TRUE(sprite && animator);
    EXPECT_EQ(mix->parent(), e->find("pan"));
    // -1 means that the sprite has no frame of that name. Checking this first tells a wrong name
    // in the row from a clip that ends on another frame.
    EXPECT_NE(sprite->frameIdByName(s.stir.finishFrame), -1);
    animator->play();
    double seconds = 0;
    // The 20 s limit, about 1200 steps, lets a looping clip fail at the isPlaying check instead of
    // hanging the test.
    while (animator->isPlaying() && seconds < 20) {
      e->step();
      seconds += 1.0 / 60;
    }
    EXPECT_FALSE(animator->isPlaying()) << "it does not loop";
    EXPECT_EQ(sprite->frameName(), s.stir.finishFrame);
    // Each station has its own range: 4 to 8 s for "Mixing", 3 to 6 s for "Boiling".
    EXPECT_GE(seconds, std::string(s.scene) == "Mixing" ? 4 : 3);
    EXPECT_LE(seconds, std::string(s.scene) == "Mixing" ? 8 : 6);
  }
}

// No group is run here. The rest places are read from the scene's tweens and the objects are put
// there by hand, so the test checks the layout and leaves the timing to the next one.
TEST(PanContract, UtensilsWaitOutOfViewAndComeToRestWithinReachBesideThePan) {
  for (const Station& s : stations()) {
    SCOPED_TRACE(s.scene);
    auto e = cooking_test::openGame(s.scene);
    // The next button slides in like a utensil, so it has to meet the same limits.
    std::vector<std::string> utensils{s.stir.spoon, "next"};
    for (const game::PourRow& row : s.pours) utensils.push_back(row.bowl);
    for (const std::string& u : utensils) {
      SCOPED_TRACE(u);
      engine::Object* o = e->find(u);
      ASSERT_NE(o, nullptr);
      auto start = engine::spriteBounds(*o);
      ASSERT_TRUE(start);
      // Even the picture's left edge lies beyond the right border at 4.44, so no part of it shows.
      EXPECT_GT(start->min.x, kHalfWidth) << "out of view until its group";
      // Where its group brings it.
      engine::Vec3 rest{};
      // The search does not stop at the first hit: if several groups move the same target, the
      // last one in scene order gives the rest place. Tweens of another kind don't count.
      bool found = false;
      for (const auto& g : e->sceneData().groups)
        for (const auto& t : g.tweens)
          if (t.target == u && t.kind == "move") {
            rest = t.to;
            found = true;
          }
      ASSERT_TRUE(found);
      // The object stays here, and the pan check after this loop relies on that when it reads each
      // utensil's position.
      o->setPosition(rest);
      auto there = engine::spriteBounds(*o);
      EXPECT_GT(there->min.x, -kHalfWidth);
      EXPECT_LT(there->max.x, kHalfWidth);
      EXPECT_GT(there->min.y, -kHalfHeight);
      EXPECT_LT(there->max.y, kBannerBottom) << "below the banner strip";
    }
    // At rest beside the pan on its burner: pivots outside its box.
    e->find("pan")->setLocalPosition({0.096f, -0.654f, 0});
    // The box is measured after the pan has been put on the burner; at its starting place it would
    // say nothing about the utensils. Just the pivots have to be clear of it, so a picture may
    // still overlap the pan.
    auto pan = engine::spriteBounds(*e->find("pan"));
    for (const std::string& u : utensils) {
      engine::Vec3 p = e->find(u)->position();
      EXPECT_FALSE(pan->contains({p.x, p.y})) << u;
    }
    // The spoon's line runs through the pan's box.
    EXPECT_TRUE(pan->contains({0.5f, -0.14f}));

    // The pause button within reach, and the open panel in view.
    auto pause = engine::spriteBounds(*e->find("Paused_Menu"));
    ASSERT_TRUE(pause);
    EXPECT_LT(pause->max.y, kBannerBottom);
    EXPECT_LT(pause->max.x, kHalfWidth);
    // The panel is set to full scale directly, without a press on the pause button, so that its
    // bounds are those of the open panel.
    e->find("P_Bg")->setLocalScale({1, 1, 1});
    auto panel = engine::spriteBounds(*e->find("P_Bg"));
    ASSERT_TRUE(panel);
    EXPECT_GT(panel->min.x, -kHalfWidth);
    EXPECT_LT(panel->max.x, kHalfWidth);
    EXPECT_GT(panel->min.y, -kHalfHeight);
    EXPECT_LT(panel->max.y, kBannerBottom);
  }
}

// A pour lasts 4.7 s: the next utensil is at rest after that and within 5 s
// of the pour's start; the first one after the pan has arrived (2 s after btn).
TEST(PanContract, EachGroupBringsItsUtensilJustAfterThePourThatStartedIt) {
  for (const Station& s : stations()) {
    SCOPED_TRACE(s.scene);
    auto e = cooking_test::openGame(s.scene);
    // Unlike the test above, this leaves out "next", so the time limits don't apply to it.
    std::set<std::string> utensils{s.stir.spoon};
    for (const game::PourRow& row : s.pours) utensils.insert(row.bowl);
    for (const auto& g : e->sceneData().groups)
      for (const auto& t : g.tweens) {
        // Tweens of other objects in the same group are passed over. For a utensil every kind of
        // tween counts, not just its move.
        if (!utensils.count(t.target)) continue;
        SCOPED_TRACE(t.target);
        // This is counted from the group's start: a delay of 4 s and a duration of 0.8 s give 4.8,
        // which lies between 4.7 and 5. The lower limit is strict, while exactly 5 still passes.
        float restAt = t.delay + t.duration;
        EXPECT_GT(restAt, g.id == "1" ? 2.f : 4.7f) << "group " << g.id;
        EXPECT_LE(restAt, 5.f) << "group " << g.id;
      }
  }
}

}  // namespace
