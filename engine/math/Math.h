#pragma once
// Value types and the smoothing operations every component uses.
// Left-handed, y up, z forward, x right; angles in degrees; Euler (x, y, z) turns about z, then x, then y.

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Two vectors are equal when the squared length of their difference is below this.
inline constexpr float kVectorEqualitySq = 9.99999944e-11f;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr bool operator==(Color, Color) = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
};

namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
}  // namespace axis

inline Quat identityQuat() { return Quat(1, 0, 0, 0); }

// --- scalar smoothing ------------------------------------------------------

inline float clamp01(float f) { return f < 0 ? 0 : (f > 1 ? 1 : f); }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// t when |t - x| <= d, else x moved by d toward t.
float moveToward(float x, float t, float d);
// x + (t - x) * f; the factor is not clamped (callers clamp where the design says so).
inline float blendToward(float x, float t, float f) { return x + (t - x) * f; }
// A rate of k per second as a blend factor for a step of dt seconds.
inline float rateFactor(float k, float dt) { return clamp01(k * dt); }
// a - floor(a / 360) * 360, clamped to [0, 360].
float wrapAngle(float a);
// b - a brought into (-180, 180].
float deltaAngle(float a, float b);
// a + deltaAngle(a, b) * f with f clamped to [0, 1].
float angleLerp(float a, float b, float f);
// Moves angle a toward b by at most d degrees along the shorter way.
float moveTowardAngle(float a, float b, float d);
// Smooth damping toward a target (critically damped spring); velocity is carried by the caller.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed = INFINITY);

// --- vectors -----------------------------------------------------------------

inline float length(Vec3 v) { return glm::length(v); }
inline float sqrLength(Vec3 v) { return glm::dot(v, v); }
inline float dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
// Unit vector, or zero for a vector too short to normalise.
Vec3 normalized(Vec3 v);
inline bool approxEqual(Vec3 a, Vec3 b) { return sqrLength(a - b) < kVectorEqualitySq; }
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 moveToward(Vec3 current, Vec3 target, float maxDelta);
// Unsigned angle between two vectors in degrees, [0, 180].
float angle(Vec3 from, Vec3 to);
// Angle from `from` to `to` in degrees, signed by the rotation about `axis`.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
// Interpolates direction along the great circle and length linearly.
Vec3 slerp(Vec3 a, Vec3 b, float t);
Vec3 projectOnPlane(Vec3 v, Vec3 normal);
Vec3 project(Vec3 v, Vec3 onto);
Vec3 clampLength(Vec3 v, float maxLength);

// --- rotations ---------------------------------------------------------------

// Euler angles in degrees, turned about z, then x, then y.
Quat euler(float x, float y, float z);
inline Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
// Euler angles of a rotation, each in [0, 360).
Vec3 eulerAngles(Quat q);
Quat angleAxis(float degrees, Vec3 axis);
// Rotation whose z axis points along forward and whose y axis is as close to up as possible.
// A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = axis::up);
// Shortest rotation taking direction `from` to direction `to`.
Quat fromToRotation(Vec3 from, Vec3 to);
// Spherical interpolation, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
// Normalised linear interpolation along the shorter way, t clamped to [0, 1].
Quat lerp(Quat a, Quat b, float t);
Quat rotateToward(Quat from, Quat to, float maxDegrees);
inline Quat inverse(Quat q) { return glm::inverse(q); }
Quat normalized(Quat q);
// Angle between two rotations in degrees.
float angle(Quat a, Quat b);
// Rotation expressed as a quaternion from raw components (x, y, z, w order).
inline Quat quatXYZW(float x, float y, float z, float w) { return Quat(w, x, y, z); }

}  // namespace engine
