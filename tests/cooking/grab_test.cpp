// The pan stations' utensils as a finger meets them: each is taken by a
// press anywhere on its picture, and a bowl's place is the middle of its
// picture, which is what pours once it is over the pan.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/cooking/cooking_support.h"
#include "tests/cooking/pan_support.h"

namespace {

using engine::Vec2;

struct Utensils {
  const char* scene;
  std::vector<const char*> names;
};

const Utensils kStations[] = {
    {"Mixing",
     {"oil", "oni_bowl", "mirch_bowl", "curry_bowl", "ginger_bowl", "clov_bowl", "potato_bowl", "salt",
      "tomato_bowl", "chicken_bowl", "Spoon"}},
    {"Boiling",
     {"water", "rice_bowl", "leaf_bowl", "long_bowl", "sofe_bowl", "black_bowl", "mixer_bowl", "Spoon2"}},
};

bool isSpoon(const std::string& name) { return name.rfind("Spoon", 0) == 0; }

class Grab : public pan_test::PanPlay {};

}  // namespace

TEST_F(Grab, EveryUtensilIsTakenByAPressAnywhereOnItsPicture) {
  for (const Utensils& station : kStations)
    for (const char* name : station.names) {
      open(station.scene);
      placeAtRest(name);
      step();
      const engine::Bounds2D box = this->box(name);
      const Vec2 size = box.size();
      // The corners, just inside, and the middle of each edge.
      for (Vec2 k : {Vec2{0.08f, 0.08f},
                     {0.92f, 0.08f},
                     {0.08f, 0.92f},
                     {0.92f, 0.92f},
                     {0.5f, 0.05f},
                     {0.5f, 0.95f},
                     {0.05f, 0.5f},
                     {0.95f, 0.5f}}) {
        placeAtRest(name);
        step();
        const Vec2 p{box.min.x + size.x * k.x, box.min.y + size.y * k.y};
        const engine::Vec3 before = at(name);
        press(p);
        moveTo({p.x + 0.3f, p.y + 0.05f});
        moveTo({p.x + 0.6f, p.y + 0.1f});
        // A spoon taken slides onto its line, at most 0.95 right; a bowl follows the finger.
        if (isSpoon(name))
          EXPECT_LE(at(name).x, 0.951f)
              << station.scene << " " << name << " pressed at " << k.x << ", " << k.y;
        else
          EXPECT_GT(at(name).x, before.x + 0.5f)
              << station.scene << " " << name << " pressed at " << k.x << ", " << k.y;
        release({p.x + 0.6f, p.y + 0.1f});
        step();
      }
      EXPECT_TRUE(warnings().empty()) << name;
    }
}

TEST_F(Grab, ABowlPoursOnceTheMiddleOfItsPictureIsInsideThePan) {
  for (const Utensils& station : kStations)
    for (const char* name : station.names) {
      if (isSpoon(name)) continue;
      open(station.scene);
      panInPlace();
      placeAtRest(name);
      step();
      const Vec2 middle = centre(name);
      EXPECT_NEAR(at(name).x, middle.x, 1e-3f) << name << ": its place is the middle of its picture";
      EXPECT_NEAR(at(name).y, middle.y, 1e-3f) << name;
      // On the pan's right edge the bowl does not pour; a little further in it does.
      const engine::Bounds2D pan = box("pan");
      const float y = (pan.min.y + pan.max.y) / 2;
      grabAndMove(name, {pan.max.x + 0.01f, y}, 6);
      EXPECT_TRUE(draggable(name)) << name << " poured on the edge";
      EXPECT_EQ(count("log", "text", "in pan"), 0) << name;
      moveTo({pointer_.x - 0.06f, pointer_.y});
      step();
      EXPECT_EQ(count("log", "text", "in pan"), 1) << name << " did not pour inside";
      release(pointer_);
    }
}

TEST_F(Grab, ASpoonLeaningInThePanIsTakenAnywhereAlongItsPicture) {
  for (const char* scene : {"Mixing", "Boiling"}) {
    const std::string spoon = scene == std::string("Mixing") ? "Spoon" : "Spoon2";
    open(scene);
    panInPlace();
    placeAtRest(spoon);
    step();
    release(grabAndMove(spoon, {0.5f, -0.3f}, 4));  // one stir: it leans at 24 degrees where it was let go
    step();
    ASSERT_NEAR(tiltOf(spoon), 24, 1e-3) << scene;
    const engine::Vec3 rest = at(spoon);
    const engine::Bounds2D upright = box(spoon);  // of the leaning picture: its corners are off the spoon
    const float below = rest.y - upright.min.y, above = upright.max.y - rest.y;
    // Points on the spoon's own axis, from its bowl to the end of its handle.
    const float turn = 24 * engine::kDegToRad;
    for (float along : {-0.9f, -0.5f, 0.f, 0.5f, 0.9f}) {
      const float reach = along < 0 ? -along * below : along * above;
      const float d = (along < 0 ? -1 : 1) * reach * 0.95f;
      const Vec2 p{rest.x - std::sin(turn) * d, rest.y + std::cos(turn) * d};
      press(p);
      moveTo({p.x - 0.2f, p.y});
      moveTo({p.x - 0.4f, p.y});
      EXPECT_LT(at(spoon).x, rest.x - 0.3f) << scene << ": pressed " << along << " along it";
      release({p.x - 0.4f, p.y});
      step();
      release(grabAndMove(spoon, {rest.x, rest.y}, 2));
      step();
    }
  }
}
