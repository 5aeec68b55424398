/*
 * Implements scalar, vector and quaternion helpers as free functions without shared state; only
 * smoothDamp changes an argument, the velocity its caller keeps between steps. The angle functions
 * build on wrapAngle and deltaAngle. The rotation builders rely on normalized giving zero for a
 * vector that is too short, and answer that with the identity. Cosines are limited before acos,
 * since rounding can carry them past 1.
 */
#include "engine/math/Math.h"

#include <algorithm>

namespace engine {

float moveToward(float x, float t, float d) {
  if (std::fabs(t - x) <= d) return t;
  return x + sign(t - x) * d;
}

// -30 becomes 330 and 730 becomes 10. Rounding can make a tiny negative angle come out as 360
// itself.
float wrapAngle(float a) { return clampf(a - std::floor(a / 360.0f) * 360.0f, 0.0f, 360.0f); }

// From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
float deltaAngle(float a, float b) {
  float r = wrapAngle(b - a);
  return r > 180.0f ? r - 360.0f : r;
}

float angleLerp(float a, float b, float f) { return a + deltaAngle(a, b) * clamp01(f); }

float moveTowardAngle(float a, float b, float d) {
  float delta = deltaAngle(a, b);
  // Returns b itself, not a plus delta, so the result may jump a full turn: from 350 toward 10, a
  // step of 15 gives 365, but a step of 30 gives 10.
  if (-d < delta && delta < d) return b;
  return moveToward(a, a + delta, d);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  // Keeps the division below finite for a zero or negative smoothing time.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x), the decay of the spring over this step, and stays stable for large
  // steps.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance caps the speed; with the default infinite maxSpeed it changes nothing.
  change = clampf(change, -maxChange, maxChange);
  float adjustedTarget = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = adjustedTarget + (change + temp) * e;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    // out already equals target here, so the velocity becomes 0.
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

Vec3 normalized(Vec3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }

Vec3 moveToward(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // The zero length test avoids dividing by zero when maxDelta is negative; otherwise a negative
  // maxDelta moves away from target.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(sqrLength(from) * sqrLength(to));
  if (denom < 1e-15f) return 0.0f;
  float c = clampf(dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

// The axis decides only the sign, not the size. Parallel or opposite vectors have a zero cross
// product and stay positive.
float signedAngle(Vec3 from, Vec3 to, Vec3 ax) {
  float a = angle(from, to);
  float s = dot(ax, cross(from, to));
  return s < 0 ? -a : a;
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
  t = clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
  Vec3 da = a / la, db = b / lb;
  float c = clampf(dot(da, db), -1.0f, 1.0f);
  float theta = std::acos(c);
  Vec3 dir;
  if (theta < 1e-4f) {
    dir = normalized(da + (db - da) * t);
  } else {
    // The part of db at right angles to da; with da it spans the plane of the turn.
    Vec3 ortho = db - da * c;
    if (sqrLength(ortho) < 1e-12f) {
      // Opposite directions: turn through any perpendicular.
      ortho = std::fabs(da.x) < 0.9f ? cross(da, axis::right) : cross(da, axis::up);
    }
    ortho = normalized(ortho);
    dir = da * std::cos(theta * t) + ortho * std::sin(theta * t);
  }
  return dir * (la + (lb - la) * t);
}

// n need not be unit length, as nn divides that out: v (3, 4, 0) with n (0, 2, 0) gives (3, 0, 0).
// A zero normal leaves v unchanged.
Vec3 projectOnPlane(Vec3 v, Vec3 n) {
  float nn = sqrLength(n);
  if (nn < 1e-15f) return v;
  return v - n * (dot(v, n) / nn);
}

Vec3 project(Vec3 v, Vec3 onto) {
  float oo = sqrLength(onto);
  if (oo < 1e-15f) return Vec3(0);
  return onto * (dot(v, onto) / oo);
}

Vec3 clampLength(Vec3 v, float maxLength) {
  float l = glm::length(v);
  return l > maxLength && l > 0 ? v * (maxLength / l) : v;
}

Quat angleAxis(float degrees, Vec3 ax) {
  Vec3 n = normalized(ax);
  if (sqrLength(n) == 0.0f) return identityQuat();
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat euler(float x, float y, float z) {
  // The rightmost factor acts first, so z turns before x and x before y.
  return angleAxis(y, axis::up) * angleAxis(x, axis::right) * angleAxis(z, axis::forward);
}

Vec3 eulerAngles(Quat q) {
  // Columns of the rotation matrix are the images of the basis vectors.
  Vec3 r = q * axis::right, u = q * axis::up, f = q * axis::forward;
  float sx = clampf(-f.y, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // The other branch covers pitches within about 0.26 degrees of straight up or down, where f.x
  // and f.z are too small to give a yaw.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down: yaw and roll share one axis, keep roll at zero.
    y = std::atan2(-r.z, r.x);
    z = 0.0f;
  }
  auto wrap = [](float rad) {
    float d = rad * kRad2Deg;
    d = d - std::floor(d / 360.0f) * 360.0f;
    // Adding 360 to a tiny negative angle can round to 360, which must become 0.
    return d >= 360.0f ? d - 360.0f : d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = normalized(forward);
  if (sqrLength(f) == 0.0f) return identityQuat();
  Vec3 r = cross(up, f);
  // Also true when up is zero.
  if (sqrLength(r) < 1e-10f) {
    // Forward parallel to up: any right works; turn from the z axis directly.
    return fromToRotation(axis::forward, f);
  }
  r = normalized(r);
  Vec3 u = cross(f, r);
  glm::mat3 m(r, u, f);
  return normalized(glm::quat_cast(m));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = normalized(from), b = normalized(to);
  if (sqrLength(a) == 0.0f || sqrLength(b) == 0.0f) return identityQuat();
  float c = dot(a, b);
  if (c > 0.999999f) return identityQuat();
  if (c < -0.999999f) {
    // The crossed axis must not lie along a; below 0.9 the cross product with x keeps a length of
    // at least 0.43.
    Vec3 ortho = std::fabs(a.x) < 0.9f ? cross(a, axis::right) : cross(a, axis::up);
    return glm::angleAxis(kPi, normalized(ortho));
  }
  Vec3 ax = cross(a, b);
  // s is twice the cosine of half the angle, so no trigonometry is needed: at 90 degrees c is 0, s
  // is 1.414 and w is 0.707. Near a half turn s would approach zero, hence the branch above.
  float s = std::sqrt((1.0f + c) * 2.0f);
  return normalized(Quat(s * 0.5f, ax.x / s, ax.y / s, ax.z / s));
}

Quat normalized(Quat q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (len < 1e-12f) return identityQuat();
  return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

Quat slerp(Quat a, Quat b, float t) { return normalized(glm::slerp(a, b, clamp01(t))); }

Quat lerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  // q and -q are the same rotation; flipping one takes the shorter way.
  if (glm::dot(a, b) < 0.0f) b = -b;
  Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return normalized(r);
}

float angle(Quat a, Quat b) {
  float d = std::fabs(glm::dot(normalized(a), normalized(b)));
  // The absolute value treats q and -q as equal. Angles under about 0.16 degrees read as 0, so
  // rotateToward then returns its target instead of dividing by zero.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat rotateToward(Quat from, Quat to, float maxDegrees) {
  float a = angle(from, to);
  if (a == 0.0f) return to;
  return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

}  // namespace engine
