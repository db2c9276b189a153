// Sway, bob, pulse and sweep without animation data: each behaviour captures
// its object's local position, rotation or scale when it begins and then
// writes that start plus a periodic offset per axis, on the clock of the
// scene (seconds since it was loaded). Disabling stops the writes; enabling
// again resumes them in phase, from the same captured start.
#pragma once

#include "platform/core/behaviour.h"

namespace game {

class TrignometricMovement : public engine::Behaviour {
 public:
  engine::Vec3 Distance;           // amplitude per axis
  engine::Vec3 MovementFrequency;  // radians per second per axis
  engine::Vec3 Moveposition;
  engine::Vec3 startPosition;
  bool circular = false;  // cosine on y: a circle from the top, clockwise

  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;
  FieldError checkFields() const override;
  void start() override;
  void update() override;
};

class TrignometricRotation : public engine::Behaviour {
 public:
  engine::Vec3 AngleLimit;         // degrees per axis
  engine::Vec3 RotationFrequency;  // radians per second per axis
  engine::Vec3 FinalRotation;
  engine::Vec3 StartRotation;

  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;
  FieldError checkFields() const override;
  void start() override;
  void update() override;  // leaves the rotation alone while either setting is zero
};

class TrignometricScale : public engine::Behaviour {
 public:
  engine::Vec3 ScaleLimit;
  engine::Vec3 ScaleFrequency;
  engine::Vec3 FinalScale;
  engine::Vec3 StartRotation;  // the captured scale, under its historical name

  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;
  FieldError checkFields() const override;
  void start() override;
  void update() override;
};

// Tangents on every axis: the object runs off one side and comes back on
// the other every pi / frequency seconds.
class TrignometricTanMovement : public engine::Behaviour {
 public:
  engine::Vec3 Distance;
  engine::Vec3 MovementFrequency;
  engine::Vec3 Moveposition;
  engine::Vec3 startPosition;
  bool circular = false;  // read by nothing: the sweep is the same either way

  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;
  FieldError checkFields() const override;
  void start() override;
  void update() override;
};

}  // namespace game
