// The four oscillators against their formulas, frame by frame, on the clock
// of the scene; disabled they write nothing, enabled again they carry on in
// phase from the same captured start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "presentation/oscillators.h"
#include "tests/support/scene_folder.h"

using engine::Vec3;
using nlohmann::json;

namespace {

// Each object carries exactly one component, so whatever moves, turns or scales it comes from that
// oscillator.
json thing(const std::string& name, Vec3 at, json component, Vec3 rotation = {}, Vec3 scale = {1, 1, 1}) {
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"rotation", {rotation.x, rotation.y, rotation.z}},
          {"scale", {scale.x, scale.y, scale.z}},
          {"components", {component}}};
}

// Relative near the tangent's poles, where float and double part ways.
void expectNear(Vec3 got, Vec3 want, const std::string& what) {
  // Up to a size of 1 the tolerance is 0.001; beyond that it grows with the expected value, so 50
  // allows 0.05.
  auto tolerance = [](float v) { return 1e-3f * std::max(1.0f, std::fabs(v)); };
  EXPECT_NEAR(got.x, want.x, tolerance(want.x)) << what;
  EXPECT_NEAR(got.y, want.y, tolerance(want.y)) << what;
  EXPECT_NEAR(got.z, want.z, tolerance(want.z)) << what;
}

void steps(engine::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.step();
}

// fmod keeps the sign of its input, so -10 becomes 350 through the added turn, and the second fmod
// brings 370 back to 10.
float wrap(float degrees) { return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f); }

}  // namespace

TEST(Oscillators, EachWritesItsStartPlusItsWavePerAxis) {
  testing_support::SceneFolder folder;
  // Amplitudes and frequencies mostly differ between axes, so a swapped axis shows. Starts away
  // from zero show that the wave is added to the start and does not replace it.
  auto e = testing_support::openObjects(
      folder, "Waves",
      {thing("Bob", {1, 2, 3},
             {{"type", "TrignometricMovement"}, {"Distance", {0.5, 1, 2}}, {"MovementFrequency", {1, 2, 3}}}),
       thing("Circle", {1, 2, 0},
             {{"type", "TrignometricMovement"},
              {"Distance", {2, 2, 0}},
              {"MovementFrequency", {1.5, 1.5, 0}},
              {"circular", true}}),
       thing("Rock", {0, 0, 0},
             {{"type", "TrignometricRotation"}, {"AngleLimit", {0, 0, 20}}, {"RotationFrequency", {0, 0, 2}}},
             {0, 0, 10}),
       thing("Pulse", {0, 0, 0},
             {{"type", "TrignometricScale"}, {"ScaleLimit", {0.2, 0.1, 0}}, {"ScaleFrequency", {3, 3, 0}}},
             {}, {1, 2, 1}),
       thing("Sweep", {0, 1, 0},
             {{"type", "TrignometricTanMovement"},
              {"Distance", {1, 0.5, 0}},
              {"MovementFrequency", {1, 2, 0}},
              {"circular", true}})});
  for (int frame = 1; frame <= 90; ++frame) {
    e->step();
    // The phase is the time since the scene loaded, read after the step so that it is the time the
    // behaviours have just used.
    auto t = static_cast<float>(e->clock().timeSinceSceneLoad());
    std::string at = "t=" + std::to_string(t);
    expectNear(e->find("Bob")->localPosition(),
               {1 + std::sin(t) * 0.5f, 2 + std::sin(2 * t), 3 + 2 * std::sin(3 * t)}, "Bob " + at);
    // With circular set, y follows the cosine while x keeps the sine: the object runs round its
    // start at radius 2, and at t = 0 the formula gives (1, 4), not the start itself.
    expectNear(e->find("Circle")->localPosition(),
               {1 + 2 * std::sin(1.5f * t), 2 + 2 * std::cos(1.5f * t), 0}, "Circle " + at);
    // The angle swings between -10 and 30 degrees, while the engine reports it from 0 to 360, so
    // the expected value is wrapped first.
    EXPECT_NEAR(e->find("Rock")->localEuler().z, wrap(10 + 20 * std::sin(2 * t)), 1e-2) << at;
    expectNear(e->find("Pulse")->localScale(), {1 + 0.2f * std::sin(3 * t), 2 + 0.1f * std::sin(3 * t), 1},
               "Pulse " + at);
    // For the tangent movement, circular changes nothing: y keeps its tangent. Its angle 2t passes
    // a pole near t = 0.785, within these frames.
    expectNear(e->find("Sweep")->localPosition(), {std::tan(t), 1 + 0.5f * std::tan(2 * t), 0},
               "Sweep " + at);
  }
  auto* circle = e->find("Circle")->get<game::TrignometricMovement>();
  // The captured start has to be the loaded position still, after 90 frames of writing to the
  // object.
  expectNear(circle->startPosition, {1, 2, 0}, "captured start");
}

TEST(Oscillators, DisabledTheyLeaveTheObjectEnabledTheyResumeInPhase) {
  testing_support::SceneFolder folder;
  auto e = testing_support::openObjects(
      folder, "Waves",
      {thing("Bob", {0, 0, 0},
             {{"type", "TrignometricMovement"}, {"Distance", {0, 1, 0}}, {"MovementFrequency", {0, 2, 0}}}),
       thing("Still", {0, 0, 0},
             {{"type", "TrignometricRotation"}, {"AngleLimit", {0, 0, 0}}, {"RotationFrequency", {0, 0, 3}}}),
       thing("Held", {4, 0, 0}, {{"type", "TrignometricTanMovement"}})});
  steps(*e, 10);
  auto* bob = e->find("Bob")->get<game::TrignometricMovement>();
  bob->setEnabled(false);
  // Moved while disabled, this place has to stay untouched and must not become the new start.
  e->find("Bob")->setLocalPosition({5, 5, 5});
  // This behaviour stays enabled, so only its zero limit can keep it from writing over the 33
  // degrees.
  e->find("Still")->setLocalEuler({0, 0, 33});
  steps(*e, 20);
  expectNear(e->find("Bob")->localPosition(), {5, 5, 5}, "disabled");
  EXPECT_NEAR(e->find("Still")->localEuler().z, 33, 1e-3) << "a zero limit leaves the rotation free";
  bob->setEnabled(true);
  e->step();
  auto t = static_cast<float>(e->clock().timeSinceSceneLoad());
  // All three axes leave 5: y goes back to the wave around the old start, and x and z, whose
  // distance is zero, go back to 0. A zero distance therefore writes the start, unlike a zero
  // rotation limit.
  expectNear(e->find("Bob")->localPosition(), {0, std::sin(2 * t), 0}, "in phase");
  expectNear(e->find("Held")->localPosition(), {4, 0, 0}, "zero settings hold the start");
}

TEST(Oscillators, ABehaviourEnabledLateStartsInMidPhase) {
  testing_support::SceneFolder folder;
  json late = thing("Late", {0, 1, 0},
                    {{"type", "TrignometricMovement"},
                     {"enabled", false},
                     {"Distance", {1, 0, 0}},
                     {"MovementFrequency", {1, 0, 0}}});
  auto e = testing_support::openObjects(folder, "Waves", {late});
  // One second passes with the behaviour off. If its phase counted from enabling, x would be near
  // 0 after the next step; on the scene's clock it is about sin(1), or 0.84.
  steps(*e, 60);
  e->find("Late")->get<game::TrignometricMovement>()->setEnabled(true);
  e->step();
  auto t = static_cast<float>(e->clock().timeSinceSceneLoad());
  EXPECT_GT(t, 1.0f);
  expectNear(e->find("Late")->localPosition(), {std::sin(t), 1, 0}, "mid-phase");
}
