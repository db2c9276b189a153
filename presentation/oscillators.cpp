/*
 * Each behaviour here stores one part of its object's local transform in start(), and update()
 * works out the whole value afresh from that start and the scene clock. Nothing is added up from
 * frame to frame, so a long or dropped frame causes no drift, and a change made to the same part
 * by other code is overwritten at the next write. perAxis holds the shared formula; the behaviours
 * differ in the wave they pass and the part they write.
 */
#include "presentation/oscillators.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/physics_bounds.h"

namespace game {

namespace {

using engine::Vec3;

template <class F>
Vec3 perAxis(Vec3 start, Vec3 frequency, Vec3 amplitude, double t, F wave) {
  auto one = [&](float s, float f, float a) {
    return s + static_cast<float>(wave(t * static_cast<double>(f))) * a;
  };
  return {one(start.x, frequency.x, amplitude.x), one(start.y, frequency.y, amplitude.y),
          one(start.z, frequency.z, amplitude.z)};
}

// std::sin and std::tan are overloaded, so their bare names cannot be deduced as F; these wrappers
// pick the double versions.
double sine(double x) { return std::sin(x); }
double tangent(double x) { return std::tan(x); }

// The limit is on the squared length, so a vector shorter than 0.00001 counts as zero.
bool isZero(Vec3 v) { return Vec3::lengthSquared(v) < 1e-10f; }

using engine::Component;
using engine::PhysicsBounds;

// An amplitude and a speed within the physics bounds: the object swings a
// body or collider as likely as a sprite.
Component::FieldError checkWave(Vec3 amplitude, const char* amplitudeName, float limit, Vec3 frequency,
                                const char* frequencyName) {
  // The amplitude is tested first, so when both are out of bounds only the amplitude is reported.
  // The limit comes from the caller because positions, angles and scales each have their own.
  if (!engine::within(amplitude, limit)) return {amplitudeName, engine::boundText(limit)};
  if (!engine::within(frequency, PhysicsBounds::kMaxFrequency))
    return {frequencyName, engine::boundText(PhysicsBounds::kMaxFrequency)};
  return {};
}

}  // namespace

void TrignometricMovement::fields(engine::FieldVisitor& v) {
  v("Distance", Distance);
  v("MovementFrequency", MovementFrequency);
  v("circular", circular);
}

void TrignometricMovement::observe(engine::FieldVisitor& v) {
  v("Distance", Distance);
  v("MovementFrequency", MovementFrequency);
  v("Moveposition", Moveposition);
  v("startPosition", startPosition);
  v("circular", circular);
}

void TrignometricMovement::start() { startPosition = object().localPosition(); }

void TrignometricMovement::update() {
  double t = clock().timeSinceSceneLoad();
  Moveposition = perAxis(startPosition, MovementFrequency, Distance, t, sine);
  // Only y changes to a cosine. With Distance (2, 2, 0) and both frequencies 1, the offset is (0,
  // 2) at time 0 and (2, 0) at pi / 2. Unequal x and y settings give another curve than a circle.
  if (circular)
    Moveposition.y = startPosition.y +
                     static_cast<float>(std::cos(t * static_cast<double>(MovementFrequency.y))) * Distance.y;
  object().setLocalPosition(Moveposition);
}

void TrignometricRotation::fields(engine::FieldVisitor& v) {
  v("AngleLimit", AngleLimit);
  v("RotationFrequency", RotationFrequency);
}

void TrignometricRotation::observe(engine::FieldVisitor& v) {
  v("AngleLimit", AngleLimit);
  v("RotationFrequency", RotationFrequency);
  v("FinalRotation", FinalRotation);
  v("StartRotation", StartRotation);
}

void TrignometricRotation::start() { StartRotation = object().localEuler(); }

void TrignometricRotation::update() {
  // Returns before any write, so a setting that becomes zero in mid-swing leaves the object at its
  // current angle instead of taking it back to the start.
  if (isZero(AngleLimit) || isZero(RotationFrequency)) return;
  FinalRotation = perAxis(StartRotation, RotationFrequency, AngleLimit, clock().timeSinceSceneLoad(), sine);
  object().setLocalEuler(FinalRotation);
}

void TrignometricScale::fields(engine::FieldVisitor& v) {
  v("ScaleLimit", ScaleLimit);
  v("ScaleFrequency", ScaleFrequency);
}

void TrignometricScale::observe(engine::FieldVisitor& v) {
  v("ScaleLimit", ScaleLimit);
  v("ScaleFrequency", ScaleFrequency);
  v("FinalScale", FinalScale);
  v("StartRotation", StartRotation);
}

void TrignometricScale::start() { StartRotation = object().localScale(); }

void TrignometricScale::update() {
  // The wave is added to the scale, not multiplied: start 1 with ScaleLimit 0.2 runs between 0.8
  // and 1.2.
  FinalScale = perAxis(StartRotation, ScaleFrequency, ScaleLimit, clock().timeSinceSceneLoad(), sine);
  object().setLocalScale(FinalScale);
}

void TrignometricTanMovement::fields(engine::FieldVisitor& v) {
  v("Distance", Distance);
  v("MovementFrequency", MovementFrequency);
  v("circular", circular);
}

void TrignometricTanMovement::observe(engine::FieldVisitor& v) {
  v("Distance", Distance);
  v("MovementFrequency", MovementFrequency);
  v("Moveposition", Moveposition);
  v("startPosition", startPosition);
  v("circular", circular);
}

void TrignometricTanMovement::start() { startPosition = object().localPosition(); }

void TrignometricTanMovement::update() {
  // Distance is the offset at a phase of pi / 4, not the furthest reach: the tangent grows without
  // bound towards pi / 2, then returns from the other side.
  Moveposition = perAxis(startPosition, MovementFrequency, Distance, clock().timeSinceSceneLoad(), tangent);
  object().setLocalPosition(Moveposition);
}

engine::Component::FieldError TrignometricMovement::checkFields() const {
  return checkWave(Distance, "Distance", PhysicsBounds::kMaxAmplitude, MovementFrequency,
                   "MovementFrequency");
}

engine::Component::FieldError TrignometricRotation::checkFields() const {
  return checkWave(AngleLimit, "AngleLimit", PhysicsBounds::kMaxAngleAmplitude, RotationFrequency,
                   "RotationFrequency");
}

engine::Component::FieldError TrignometricScale::checkFields() const {
  return checkWave(ScaleLimit, "ScaleLimit", PhysicsBounds::kMaxScale, ScaleFrequency, "ScaleFrequency");
}

engine::Component::FieldError TrignometricTanMovement::checkFields() const {
  return checkWave(Distance, "Distance", PhysicsBounds::kMaxAmplitude, MovementFrequency,
                   "MovementFrequency");
}

}  // namespace game
