// Continuous collision for a body only while it moves. Box2D runs
// time-of-impact work for every pair a continuous body touches, every step;
// a line at rest under a pile of drops would pay it for each drop on it,
// and each impact found sends the solver over all contacts again. A body
// whose fastest point moves less than kContinuousSpeed cannot pass through
// anything thicker than one step of that in one step.
#pragma once

#include <box2d/box2d.h>

namespace engine::physics2d {

// World units a second at the body's farthest point from its centre of mass.
inline constexpr float kContinuousSpeed = 1.0f;

// After a step: the body is a bullet while it moves at least that fast.
void keepContinuousWhileMoving(b2Body& body);

}  // namespace engine::physics2d
