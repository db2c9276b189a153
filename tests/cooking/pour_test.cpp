// Bowls poured into the pan and the pot of the real scenes, by mouse: the
// timeline of a pour, every row's tilt, size and group, the pan's edge, the
// grab offset and the return, the variant rows and the leaf row.
#include <gtest/gtest.h>

#include "navigation/game_manager1.h"
#include "platform/sprites/sprite_renderer.h"
#include "tests/cooking/cooking_support.h"
#include "tests/cooking/pan_support.h"

namespace {

using cooking_test::near;
using engine::Vec2;
using engine::Vec3;
using pan_test::kDt;

class Pour : public pan_test::PanPlay {
 protected:
  // The pan on its burner, the bowl at its rest place, and the bowl dragged in
  // until its pivot is at the pan's centre; the time of the pour.
  double pourAtOnce(const std::string& bowl) {
    panInPlace();
    placeAtRest(bowl);
    step();
    Vec2 target = box("pan").centre();
    pourInto(bowl, target);
    // The pour starts during the drag, as soon as the pivot is inside the pan's box, and more
    // frames follow before the release. The time therefore comes from the trace and not from
    // now().
    double t = timeOf("log", "text", "in pan");
    EXPECT_GE(t, 0) << bowl << " did not pour";
    return t;
  }
};

TEST_F(Pour, TheOilPoursOnTheTimelineWithBubblesAndNoContent) {
  open("Mixing");
  panInPlace();
  placeAtRest("oil");
  step();
  // Taken before the drag as the place the bowl must reach on its own, wherever the finger let go
  // of it.
  Vec3 mark = at("E");
  // Held and not yet released, so that the checks below see the pour take effect while the button
  // is still down.
  Vec2 to = grabAndMove("oil", box("pan").centre());
  double t0 = timeOf("log", "text", "in pan");
  ASSERT_GE(t0, 0);
  EXPECT_FALSE(draggable("oil")) << "the pour removes the Drag at once";
  // The emitters and the group must carry exactly the time of the pour, so they are compared
  // without a frame's tolerance.
  EXPECT_DOUBLE_EQ(timeOf("emitter", "object", "oil_par"), t0);
  EXPECT_DOUBLE_EQ(timeOf("emitter", "object", "bul"), t0);
  EXPECT_DOUBLE_EQ(timeOf("group", "id", "2"), t0);
  release(to);  // released after the pour: it does not go back

  // One frame before 0.3 s the bowl is still upright and the next step finds it at the full 60
  // degrees, which tells a jump from a gradual turn.
  runTo(t0 + 0.3 - kDt);
  EXPECT_NEAR(tiltOf("oil"), 0, 1e-3);
  step();
  EXPECT_NEAR(tiltOf("oil"), 60, 1e-3) << "tilted at once at 0.3 s";
  runTo(t0 + 0.4);
  EXPECT_TRUE(near(at("oil"), mark)) << "at E at 0.4 s";
  // The layer is still at zero size at 1.5 s and full at 3.5 s. The check at 2.5 s only asks for a
  // size above 0.3, so it does not depend on the exact easing.
  runTo(t0 + 1.5);
  EXPECT_TRUE(near(scaleOf("oil_layer"), {0, 0, 0}));
  runTo(t0 + 2.5);
  EXPECT_GT(scaleOf("oil_layer").x, 0.3f);
  runTo(t0 + 3.5);
  EXPECT_TRUE(near(scaleOf("oil_layer"), {1.051057f, 1.051057f, 0}));
  EXPECT_NEAR(tiltOf("oil"), 0, 1e-3) << "upright again at 3.5 s";
  EXPECT_NEAR(at("oil").x, mark.x, 1e-4) << "it waits at E until 3.7 s";
  // From E the bowl leaves along x alone: one second after 3.7 s it is at x = 8 with its height
  // unchanged.
  runTo(t0 + 4.7);
  EXPECT_NEAR(at("oil").x, 8, 1e-4);
  EXPECT_NEAR(at("oil").y, mark.y, 1e-4);

  EXPECT_NEAR(timeOf("sound", "object", "pop"), t0 + 0.1, 1e-6);
  EXPECT_NEAR(timeOf("sound", "object", "add_oil"), t0 + 0.5, 1e-6);
  // The oil has its own sound, "add_oil", in place of the "add" that the onion row plays, and it
  // starts no sizzle.
  EXPECT_EQ(count("sound", "object", "add"), 0);
  EXPECT_EQ(count("sound", "object", "fry"), 0);
  // partical: "done" and "pik" when the layer has grown, at 3.5 s (the burst is
  // recorded one frame after a completion that plays it).
  EXPECT_NEAR(timeOf("sound", "object", "done"), t0 + 3.5, 1e-6);
  EXPECT_NEAR(timeOf("emitter", "object", "pik"), t0 + 3.5, 1e-6);
  EXPECT_EQ(count("log", "text", "in pan"), 1);
  // The message is evaluated only when the check fails, so warnings()[0] is never read from an
  // empty list.
  EXPECT_TRUE(warnings().empty()) << warnings()[0];
}

TEST_F(Pour, TheOnionEmptiesItsContentAndStartsTheSizzleAtThreeSeconds) {
  open("Mixing");
  double t0 = pourAtOnce("oni_bowl");
  runTo(t0 + 1.0);
  EXPECT_TRUE(near(scaleOf("onion"), {1, 1, 1})) << "the content waits 1 s";
  // Halfway through the shrinking, which runs from 1 s to 3 s. The wide bounds only rule out a
  // content that has not started or has already gone.
  runTo(t0 + 2.0);
  float half = scaleOf("onion").x;
  EXPECT_GT(half, 0.05f);
  EXPECT_LT(half, 0.95f);
  runTo(t0 + 3.0);
  EXPECT_TRUE(near(scaleOf("onion"), {0, 0, 0}));
  EXPECT_NEAR(timeOf("sound", "object", "add"), t0 + 0.5, 1e-6);
  EXPECT_NEAR(timeOf("sound", "object", "fry"), t0 + 3.0, 1e-6);
  // The bubbles belong to the oil's pour, so this row must not start them.
  EXPECT_EQ(count("emitter", "object", "bul"), 0);
  runTo(t0 + 3.5);
  EXPECT_TRUE(near(scaleOf("oni_layer"), {1.05106f, 1.05106f, 0}));
  EXPECT_NEAR(timeOf("sound", "object", "done"), t0 + 3.5, 1e-6);
}

// Every bowl of both scenes: its tilt, its layer's size and its group.
struct RowCase {
  const char* scene;
  const char* bowl;
  float tilt;
  const char* layer;
  float size;
  const char* group;
};
// The clove's "8" and the tomato's "10" are the groups for an unset pato; "Aloo" gives "7" and
// "11", which a later test covers. The clove and the potato share group "8".
const RowCase kRows[] = {
    {"Mixing", "oil", 60, "oil_layer", 1.051057f, "2"},
    {"Mixing", "oni_bowl", 60, "oni_layer", 1.05106f, "3"},
    {"Mixing", "mirch_bowl", 50, "mir_layer", 1.05106f, "4"},
    {"Mixing", "curry_bowl", 50, "curry_layer", 0.46f, "5"},
    {"Mixing", "ginger_bowl", 50, "ginger_layer", 0.46f, "6"},
    {"Mixing", "clov_bowl", 60, "clove_layer", 0.41f, "8"},
    {"Mixing", "potato_bowl", 60, "potato_layer", 0.48f, "8"},
    {"Mixing", "salt", 80, "salt_layer", 1, "9"},
    {"Mixing", "tomato_bowl", 60, "tomato_layer", 1, "10"},
    {"Mixing", "chicken_bowl", 60, "chiken_layer", 1, "11"},
    {"Boiling", "water", 60, "water_layer", 0.6385945f, "2"},
    {"Boiling", "rice_bowl", 60, "rice_layer", 0.8513586f, "3"},
    {"Boiling", "leaf_bowl", 50, "leaf_layer", 1, "4"},
    {"Boiling", "long_bowl", 50, "long_layer", 1, "5"},
    {"Boiling", "sofe_bowl", 50, "sofe_layer", 1, "6"},
    {"Boiling", "black_bowl", 60, "black_layer", 1, "9"},
    {"Boiling", "mixer_bowl", 60, "mixer_layer", 0.91f, "11"},
};

TEST_F(Pour, EveryRowTiltsGrowsItsLayerAndStartsItsGroup) {
  for (const RowCase& row : kRows) {
    SCOPED_TRACE(row.bowl);
    // Opened anew for each bowl, so that the counts and first times in the trace belong to this
    // row alone and the shared group "8" cannot be mistaken for an earlier bowl's.
    open(row.scene);
    double t0 = pourAtOnce(row.bowl);
    EXPECT_DOUBLE_EQ(timeOf("group", "id", row.group), t0);
    // The tilt must be read before the bowl turns upright again, and the layer's size only once
    // its growth has ended at 3.5 s.
    runTo(t0 + 0.3);
    EXPECT_NEAR(tiltOf(row.bowl), row.tilt, 1e-3);
    runTo(t0 + 3.5);
    EXPECT_TRUE(near(scaleOf(row.layer), {row.size, row.size, 0})) << scaleOf(row.layer).x;
    EXPECT_NEAR(timeOf("sound", "object", "done"), t0 + 3.5, 1e-6);
    EXPECT_EQ(count("log", "text", "in pan"), 1);
    EXPECT_TRUE(warnings().empty()) << warnings()[0];
  }
}

TEST_F(Pour, OnlyAPivotStrictlyInsideThePansBoxPours) {
  open("Mixing");
  panInPlace();
  placeAtRest("oni_bowl");
  step();
  engine::Bounds2D pan = box("pan");
  float y = pan.centre().y;
  Vec2 grab = centre("oni_bowl");
  Vec3 p = at("oni_bowl");
  // The finger's distance from the pivot. Adding it to a wanted pivot position gives the finger
  // position that puts the pivot there.
  Vec2 offset{grab.x - p.x, grab.y - p.y};
  press(grab);
  // The sprite reaches over the pan's edge; the pivot is 0.02 outside.
  moveTo({pan.max.x + 0.02f + offset.x, y + offset.y});
  // Shows that the sprite already overlaps the pan, so the missing pour proves that the pivot
  // decides and not the sprite's bounds.
  EXPECT_LT(box("oni_bowl").min.x, pan.max.x);
  EXPECT_EQ(count("log", "text", "in pan"), 0);
  step(3);  // held still outside
  EXPECT_EQ(count("log", "text", "in pan"), 0);
  // Only 0.04 further left than the move before, which is enough to take the pivot from 0.02
  // outside the edge to 0.02 inside.
  moveTo({pan.max.x - 0.02f + offset.x, y + offset.y});
  EXPECT_EQ(count("log", "text", "in pan"), 1);
  EXPECT_DOUBLE_EQ(timeOf("log", "text", "in pan"), now()) << "in the frame it came inside";
  // Moving deeper into the pan with the button still down must not pour a second time.
  moveTo({pan.max.x - 0.5f + offset.x, y + offset.y});
  EXPECT_EQ(count("log", "text", "in pan"), 1);
}

TEST_F(Pour, ABowlFollowsWithItsGrabOffsetGoesBackAtOnceAndPoursOnce) {
  open("Mixing");
  panInPlace();
  placeAtRest("curry_bowl");
  step();
  Vec3 rest = at("curry_bowl");
  // Pressed away from the centre on purpose: a bowl that snapped its centre or pivot to the finger
  // would fail the next check.
  Vec2 grab{centre("curry_bowl").x + 0.2f, centre("curry_bowl").y - 0.1f};
  press(grab);
  moveTo({grab.x + 0.5f, grab.y + 0.3f});
  EXPECT_TRUE(near(at("curry_bowl"), {rest.x + 0.5f, rest.y + 0.3f, rest.z}))
      << "keeps its grab offset and depth";
  release({grab.x + 0.5f, grab.y + 0.3f});
  EXPECT_TRUE(near(at("curry_bowl"), rest)) << "back at once when released outside";

  pourInto("curry_bowl", box("pan").centre());
  // Long enough for the whole timeline, since a poured bowl is out at x = 8 after 4.7 s.
  run(5);
  EXPECT_NEAR(at("curry_bowl").x, 8, 1e-4);
  // Out of view now; brought back by hand, it neither follows nor pours again.
  placeAtRest("curry_bowl");
  step();
  Vec3 back = at("curry_bowl");
  // The same drag as before, now on a bowl whose Drag went with the first pour, so the press has
  // nothing to pick up.
  pourInto("curry_bowl", box("pan").centre());
  run(1);
  EXPECT_TRUE(near(at("curry_bowl"), back));
  EXPECT_EQ(count("log", "text", "in pan"), 1);
  EXPECT_EQ(count("group", "id", "5"), 1);
}

// The clove and tomato bowls read pato when they pour.
TEST_F(Pour, TheCloveAndTomatoRowsTakeTheAlooGroupsOnlyForExactlyAloo) {
  struct Case {
    const char* pato;  // null: unset
    const char* cloveGroup;
    const char* tomatoGroup;
  };
  // The lower-case "aloo" stands beside an unset value and another dish to show that the
  // comparison is exact, including case.
  for (const Case& c : {Case{"Aloo", "7", "11"}, Case{"Mumbai", "8", "10"}, Case{"aloo", "8", "10"},
                        Case{nullptr, "8", "10"}}) {
    SCOPED_TRACE(c.pato ? c.pato : "unset");
    open("Mixing");
    if (c.pato) send({{"cmd", "setstate"}, {"field", "pato"}, {"value", c.pato}});
    double t0 = pourAtOnce("clov_bowl");
    EXPECT_DOUBLE_EQ(timeOf("group", "id", c.cloveGroup), t0);
    placeAtRest("tomato_bowl");
    step();
    pourInto("tomato_bowl", box("pan").centre());
    // The trace now holds two pours, and the last one is the tomato's.
    double t1 = events("log", "text", "in pan").back().time;
    EXPECT_GT(t1, t0);
    EXPECT_DOUBLE_EQ(timeOf("group", "id", c.tomatoGroup), t1);
    // Compares the whole list in order, so an extra group from either bowl would fail too.
    EXPECT_EQ(groupsStarted(), (std::vector<std::string>{c.cloveGroup, c.tomatoGroup}));
  }
}

TEST_F(Pour, TheLeavesDrainTheWaterAndCookTheRiceAtOnce) {
  open("Boiling");
  // The size that the water's own pour grows this layer to, set by hand so that there is water to
  // drain.
  object("water_layer").setLocalScale({0.6385945f, 0.6385945f, 0});
  double t0 = pourAtOnce("leaf_bowl");
  auto* rice = object("rice_layer").get<engine::SpriteRenderer>();
  EXPECT_EQ(rice->sprite.path, "art/boiling_rice.svg")
      << "the boiling_br's picture, in the frame of the pour";
  // The water drains over two seconds from the pour, so at one second it must be partly gone but
  // not empty.
  runTo(t0 + 1);
  float part = scaleOf("water_layer").x;
  EXPECT_GT(part, 0.01f);
  EXPECT_LT(part, 0.6f);
  runTo(t0 + 2);
  EXPECT_TRUE(near(scaleOf("water_layer"), {0, 0, 0}));
  EXPECT_TRUE(warnings().empty()) << warnings()[0];
}

TEST_F(Pour, MissingObjectsAreWarnedOnceAndThePourGoesOn) {
  open("Mixing");
  // Removed before the pour: the bowl looks for its mark and its sound while pouring and must go
  // on without either.
  engine_->destroy(object("E"));
  engine_->destroy(object("pop"));
  double t0 = pourAtOnce("oni_bowl");
  run(5);
  std::vector<std::string> w = warnings();
  // One warning for each missing object, even though the whole timeline has run.
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], "Drag of \"oni_bowl\": no object \"E\" in the scene");
  EXPECT_EQ(w[1], "Drag of \"oni_bowl\": no object \"pop\" in the scene");
  EXPECT_DOUBLE_EQ(timeOf("emitter", "object", "oni_par"), t0);
  EXPECT_NEAR(timeOf("sound", "object", "add"), t0 + 0.5, 1e-6);
  EXPECT_NEAR(timeOf("sound", "object", "done"), t0 + 3.5, 1e-6);
  EXPECT_NEAR(at("oni_bowl").x, 8, 0.5) << "it leaves all the same";

  // No layer: the step still ends at 3.5 s.
  open("Mixing");
  // Opening the scene again starts a fresh trace, so the single warning below is this layer's.
  // "done" and "pik" must still come at 3.5 s with no layer to grow.
  engine_->destroy(object("mir_layer"));
  t0 = pourAtOnce("mirch_bowl");
  run(4);
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0], "Drag of \"mirch_bowl\": no object \"mir_layer\" in the scene");
  EXPECT_NEAR(timeOf("sound", "object", "done"), t0 + 3.5, 1e-6);
  EXPECT_NEAR(timeOf("emitter", "object", "pik"), t0 + 3.5, 1e-6);
}

TEST_F(Pour, TheLeafRowWithoutABoilingStationLeavesTheRice) {
  open("Boiling");
  // Takes the boiling_br out of the scene, so the row cannot change the rice picture and must
  // leave the raw one in place.
  engine_->destroy(object("Boiling"));
  pourAtOnce("leaf_bowl");
  EXPECT_EQ(object("rice_layer").get<engine::SpriteRenderer>()->sprite.path, "art/layer_rice_raw.svg");
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0], "Drag of \"leaf_bowl\": no boiling_br in the scene");
  run(2);
  EXPECT_TRUE(near(scaleOf("water_layer"), {0, 0, 0})) << "the rest of the step runs";
}

TEST_F(Pour, PressesOnThePanItsLayersOrTheBackgroundDoNothing) {
  open("Mixing");
  panInPlace();
  // Given its poured size, so that the layer has an area over the pan that a press can hit.
  object("oil_layer").setLocalScale({1, 1, 0});
  step();
  // Counted without the tap effect, which the presses below set off even when nothing else reacts.
  std::size_t before = gameEvents();
  for (Vec2 p : {box("pan").centre(), box("oil_layer").centre(), Vec2{-1.5f, 1.5f}}) {
    press(p);
    moveTo({p.x + 0.3f, p.y});
    release({p.x + 0.3f, p.y});
  }
  EXPECT_EQ(gameEvents(), before);
  // The pan must still be where panInPlace put it, so the moves have not dragged it.
  EXPECT_TRUE(near(at("pan"), {0.096f, -0.654f, 0}));
}

}  // namespace
