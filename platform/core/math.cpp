/*
 * Does the rotation and affine arithmetic behind object transforms. Euler degrees become
 * quaternions, Affine::trs builds a matrix by rotating the unit axes, and products and inverses
 * carry points between spaces. Quaternions are expected to have unit length: inverse only negates
 * x, y and z, and rotate and toEuler build on that without normalising.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace engine {

namespace {

float wrapDegrees(float d) {
  // fmod keeps the sign of its input: -450 gives -90, and the next step makes that 270.
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  // Snap values like 359.99997 that are a rounding error away from 0.
  if (d > 359.9995f || d == 0) d = 0;  // also turns -0 into 0
  return d;
}

}  // namespace

Quat Quat::fromEuler(Vec3 deg) {
  float hx = deg.x * kDegToRad * 0.5f, hy = deg.y * kDegToRad * 0.5f, hz = deg.z * kDegToRad * 0.5f;
  Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quat qy{0, std::sin(hy), 0, std::cos(hy)};
  Quat qz{0, 0, std::sin(hz), std::cos(hz)};
  // The right-hand factor acts first; toEuler takes the angles apart by this same order, so the
  // two must change together.
  return qy * qx * qz;
}

Vec3 Quat::toEuler() const {
  // Rotation matrix entries needed for the y-x-z decomposition.
  float r02 = 2 * (x * z + y * w), r12 = 2 * (y * z - x * w), r22 = 1 - 2 * (x * x + y * y);
  float r10 = 2 * (x * y + z * w), r11 = 1 - 2 * (x * x + z * z);
  float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - y * w);
  float sx = std::clamp(-r12, -1.f, 1.f);
  // atan2 rather than asin: asin loses a few hundredths of a degree near +-90.
  float ax = std::atan2(sx, std::sqrt(r02 * r02 + r22 * r22)), ay, az;
  if (std::fabs(sx) < 0.99999f) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {  // gimbal lock: fold z into y
    // With x at 90 or -90 degrees, r02 and r22 are both close to zero and say nothing about y, so
    // y is read from r20 and r00 instead.
    ay = std::atan2(-r20, r00);
    az = 0;
  }
  return {wrapDegrees(ax / kDegToRad), wrapDegrees(ay / kDegToRad), wrapDegrees(az / kDegToRad)};
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
  Quat p{v.x, v.y, v.z, 0};
  Quat r = *this * p * inverse();
  return {r.x, r.y, r.z};
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (dot < 0) {  // take the short arc
    // A quaternion and its negative are the same rotation, so flipping b changes the path but not
    // the end.
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  // Near-equal rotations make sin(theta) almost zero, so plain weights replace the division; the
  // normalising below restores unit length.
  if (dot > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float theta = std::acos(std::clamp(dot, -1.f, 1.f));
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Affine Affine::trs(Vec3 position, Quat rotation, Vec3 scale) {
  Affine a;
  a.m[0] = rotation.rotate({1, 0, 0}) * scale.x;
  a.m[1] = rotation.rotate({0, 1, 0}) * scale.y;
  a.m[2] = rotation.rotate({0, 0, 1}) * scale.z;
  a.t = position;
  return a;
}

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int i = 0; i < 3; ++i) r.m[i] = vector(o.m[i]);
  r.t = point(o.t);
  return r;
}

Affine Affine::inverse() const {
  const Vec3 &a = m[0], &b = m[1], &c = m[2];
  // Rows of the inverse are the cross products divided by the determinant.
  Vec3 bc{b.y * c.z - b.z * c.y, b.z * c.x - b.x * c.z, b.x * c.y - b.y * c.x};
  Vec3 ca{c.y * a.z - c.z * a.y, c.z * a.x - c.x * a.z, c.x * a.y - c.y * a.x};
  Vec3 ab{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  float det = a.x * bc.x + a.y * bc.y + a.z * bc.z;
  // Axes that are flat or nearly so have no usable inverse; the caller gets the identity, with no
  // translation.
  if (std::fabs(det) < 1e-12f) return Affine{};
  Affine r;
  r.m[0] = {bc.x / det, ca.x / det, ab.x / det};
  r.m[1] = {bc.y / det, ca.y / det, ab.y / det};
  r.m[2] = {bc.z / det, ca.z / det, ab.z / det};
  // Undoes the translation: with scale 2 and t.x 6, r.t.x is -3, and point maps 6 back to 0.
  r.t = r.vector(t) * -1.f;
  return r;
}

}  // namespace engine
