/*
 * Turns a Box2D body's bullet flag on or off from an upper bound on the speed of any point of its
 * shapes: linear speed plus spin times reach.
 */
#include "platform/physics/continuous_motion.h"

#include <algorithm>
#include <cmath>

namespace engine::physics2d {

namespace {

// How far the body's shapes reach from its centre of mass.
float reach(const b2Body& body) {
  b2Vec2 centre = body.GetWorldCenter();
  float farthest = 0;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
    float dx = std::max(std::fabs(box.lowerBound.x - centre.x), std::fabs(box.upperBound.x - centre.x));
    float dy = std::max(std::fabs(box.lowerBound.y - centre.y), std::fabs(box.upperBound.y - centre.y));
    // Kept squared until the end. The farthest corner of the box stands in for the shape, so reach
    // may overshoot but does not fall short.
    farthest = std::max(farthest, dx * dx + dy * dy);
  }
  return std::sqrt(farthest);
}

}  // namespace

void keepContinuousWhileMoving(b2Body& body) {
  float speed = body.GetLinearVelocity().Length() + std::fabs(body.GetAngularVelocity()) * reach(body);
  bool moving = speed >= kContinuousSpeed;
  if (moving != body.IsBullet()) body.SetBullet(moving);
}

}  // namespace engine::physics2d
