// The wheel model (see WheelCollider.h): casts, weight shares, and one small implicit solve per
// body for suspension, tyre and spin, before Bullet integrates the step.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {
constexpr float kStickSpeed = 0.3f;      // m/s: below this at the contact, tyres grip statically
constexpr float kSlipSpeedFloor = 0.5f;  // m/s: keeps slip ratios finite near a standstill
constexpr int kPasses = 12;              // most Gauss-Seidel passes over a body's wheels
constexpr int kMinPasses = 2;            // fewest passes
constexpr float kConvergedShare =
    1e-4f;                             // impulse change, as a share of the wheels' weight impulse, that ends the passes
constexpr int kBisections = 8;         // halvings of the implicit tyre solve (1/256 of the bracket), then one secant
constexpr float kBumpStopRate = 0.3f;  // share of a bottomed-out overshoot removed per step
constexpr float kMinSuspensionCos =
    0.2f;                               // steepest ground (about 78 degrees off the suspension axis) the damper reads
constexpr float kMinWheelMass = 0.1f;   // kg
constexpr float kMinGroundCos = 0.26f;  // steepest face a wheel stands on: about 75 degrees off its axis
constexpr float kAnchorRate = 0.2f;     // share of a gripping contact's drift taken back per step

using detail::bt;
using detail::vec;

struct WheelState {
  WheelCollider* wheel = nullptr;
  bool grounded = false;
  Vec3 up{0}, fwd{0}, side{0}, app{0}, normal{0}, groundVel{0};
  btRigidBody* ground = nullptr;
  Collider* groundCollider = nullptr;
  float hitDistance = 0, compression = 0, overshoot = 0, weight = 0;
  float kN = 0, kX = 0, kY = 0;  // inverse effective masses at the application point
  float inertia = 1, omega1 = 0, lockCapacity = 0;
  bool locked = false;
  float Pn = 0, Px = 0, Py = 0, slipX = 0, slipY = 0;
  bool stickX = false, stickY = false;
  float vx = 0, vy = 0;  // contact slip velocity after the solve
};

// Predicted velocity of the body during the solve.
struct BodyMotion {
  Vec3 v{0}, w{0}, com{0};
  float invMass = 0;
  Vec3 linearFactor{1};
  btMatrix3x3 invInertia;
  Vec3 at(Vec3 p) const { return v + cross(w, p - com); }
  void apply(Vec3 impulse, Vec3 p) {
    v += impulse * invMass * linearFactor;
    w += vec(invInertia * bt(cross(p - com, impulse)));
  }
  float inverseMass(Vec3 dir, Vec3 p) const {
    Vec3 rn = cross(p - com, dir);
    return invMass * dot(dir * linearFactor, dir) + dot(rn, vec(invInertia * bt(rn)));
  }
};

float sgn(float x) { return x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f); }

// atan(y / x) for x > 0 to within 1e-5 rad (a minimax polynomial): the tyre solve evaluates the
// slip angle a dozen times per wheel and pass, and the library's atan dominated its cost.
float slipAngle(float y, float x) {
  const float z = y / x;
  const float a = std::abs(z) <= 1 ? z : 1 / z;
  const float a2 = a * a;
  const float r = a * (0.9998660f + a2 * (-0.3302995f + a2 * (0.1801410f + a2 * (-0.0851330f + a2 * 0.0208351f))));
  return std::abs(z) <= 1 ? r : sgn(z) * 1.57079633f - r;
}

// Finds P on [lo, hi] with P = F(P) dt, given h(lo) <= 0 <= h(hi) for h(P) = P - F(P) dt.
template <class F>
float bisect(float lo, float hi, F&& h) {
  float hLo = h(lo), hHi = h(hi);
  for (int i = 0; i < kBisections; ++i) {
    float mid = 0.5f * (lo + hi);
    float hMid = h(mid);
    if (hMid > 0) {
      hi = mid;
      hHi = hMid;
    } else {
      lo = mid;
      hLo = hMid;
    }
  }
  // h is smooth over the last bracket: a straight line through its ends lands on the root.
  if (hHi - hLo <= 0) return 0.5f * (lo + hi);
  return std::clamp(lo - hLo * (hi - lo) / (hHi - hLo), lo, hi);
}

float curvePeak(const WheelFrictionCurve& c) {
  return std::max(c.extremumValue, c.asymptoteValue) * std::max(c.stiffness, 0.0f);
}

// Weight shares that balance the body about its centre of mass: the least-norm solution of
// sum w = 1, sum w x = 0, sum w z = 0 over the wheels' positions in the body's ground plane.
std::vector<float> weightShares(const std::vector<Vec2>& pos) {
  size_t n = pos.size();
  std::vector<float> w(n, n ? 1.0f / static_cast<float>(n) : 0.0f);
  if (n < 2) return w;
  double m[3][3] = {{double(n), 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (Vec2 p : pos) {
    m[0][1] += p.x;
    m[0][2] += p.y;
    m[1][1] += p.x * p.x;
    m[1][2] += p.x * p.y;
    m[2][2] += p.y * p.y;
  }
  m[1][0] = m[0][1];
  m[2][0] = m[0][2];
  m[2][1] = m[1][2];
  // A little regularisation keeps wheels in one line (a bike) solvable.
  m[1][1] += 1e-6;
  m[2][2] += 1e-6;
  double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (std::abs(det) < 1e-12) return w;
  // First column of the inverse: the solution for b = (1, 0, 0).
  double l0 = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  double l1 = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]) / det;
  double l2 = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  float sum = 0;
  for (size_t i = 0; i < n; ++i) {
    w[i] = std::max(0.0f, static_cast<float>(l0 + l1 * pos[i].x + l2 * pos[i].y));
    sum += w[i];
  }
  if (sum <= 0) return std::vector<float>(n, 1.0f / static_cast<float>(n));
  for (float& x : w) x /= sum;
  return w;
}

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* self;
  const detail::BodyRec* body;
  LayerMask mask;
  const detail::WorldImpl& world;
  WheelRay(btVector3 a, btVector3 b, const detail::BodyRec* bodyRec, LayerMask m, const detail::WorldImpl& w)
      : ClosestRayResultCallback(a, b), self(bodyRec->rb.get()), body(bodyRec), mask(m), world(w) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || o == self || o->getUserIndex() == detail::kKindNone) return false;
    const detail::BodyRec* other = nullptr;
    if (o->getUserIndex() == detail::kKindCollider) {
      auto* r = static_cast<const detail::ColliderRec*>(o->getUserPointer());
      if (r->trigger || r->body == body) return false;
      other = r->body;
    } else if (o->getUserIndex() == detail::kKindBody) {
      other = static_cast<const detail::BodyRec*>(o->getUserPointer());
    }
    // Bodies that never touch this one (its own rider) are no ground for its wheels either.
    const int group = body->body->noCollisionGroup;
    return !(other && group != 0 && other->body && other->body->noCollisionGroup == group);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (!((mask >> world.layerOf(r.m_collisionObject, child)) & 1u)) return m_closestHitFraction;
    btScalar fraction = r.m_hitFraction;
    btVector3 n;
    if (detail::exactBoxHit(r.m_collisionObject, m_rayFromWorld, m_rayToWorld, fraction, n)) {
      if (fraction > m_closestHitFraction) return m_closestHitFraction;
      r.m_hitFraction = fraction;
      r.m_hitNormalLocal = n;
      normalInWorldSpace = true;
    }
    // A face the ray runs along (a wall the wheel touches) is no ground to stand on: its bump stop
    // would throw the body up the wall.
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const btVector3 up = (m_rayFromWorld - m_rayToWorld).normalized();
    if (normal.dot(up) < kMinGroundCos * normal.length()) return m_closestHitFraction;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

float finiteOr0(WheelCollider& w, float v, const char* what) {
  if (std::isfinite(v)) return v;
  Log::warningOnce(std::string("wheel-nan:") + what + std::to_string(w.id()),
                   std::string("WheelCollider on '") + w.name() + "': " + what + " is not finite; 0 is used");
  return 0;
}
}  // namespace

struct WheelSolver {
  struct ContactSpeeds {
    float forward, sideways;  // m/s of the contact over the ground along the tyre and across it
  };
  // The wheels of one body that take part this step; empty when the body is not simulated.
  static std::vector<WheelCollider*> activeWheels(detail::BodyRec& b);
  // The body's velocity as Bullet will see it before contacts (m/s, rad/s): gravity, damping and
  // this step's forces in, rotation about frozen axes projected out.
  static BodyMotion predictMotion(detail::BodyRec& b, float dt);
  // Casts each wheel, fills its contact frame and weight share (N), and starts from last step's
  // impulses (N s), so a resting body is already converged.
  static std::vector<WheelState> prepareWheels(detail::WorldImpl& world, detail::BodyRec& b,
                                               const std::vector<WheelCollider*>& wheels, BodyMotion& m, float dt);
  static void prepare(detail::WorldImpl& world, detail::BodyRec& b, WheelState& s, const BodyMotion& m, float dt);
  // One Gauss-Seidel pass over one grounded wheel: suspension, then the tyre.
  static void solvePass(WheelState& s, BodyMotion& m, float dt);
  // Suspension impulse along the wheel's up axis (N s): weight share, spring and damper taken at
  // the end of the step, a bump stop past full compression, never pulling.
  static float suspensionImpulse(const WheelState& s, const BodyMotion& m, float dt);
  // Forward tyre impulse (N s) that lands on the friction curve, the wheel's spin (or its brake)
  // reacting; a slow contact grips statically and is pulled back to where it first gripped.
  static float forwardImpulse(WheelState& s, ContactSpeeds c, float Fz, float dt);
  // Sideways tyre impulse (N s) against the slip angle, with the same static grip.
  static float sidewaysImpulse(WheelState& s, ContactSpeeds c, float Fz, float dt);
  // Both tyre impulses scaled into one friction ellipse.
  static void shareGrip(WheelState& s, float Fz, float dt);
  // Slip (forward: ratio, negative driving; sideways: radians) the contact has under impulse P.
  static ContactSpeeds contactSpeeds(const WheelState& s, const BodyMotion& m);
  static float forwardSlipAt(const WheelState& s, ContactSpeeds c, float P);
  static float sidewaysSlipAt(const WheelState& s, ContactSpeeds c, float P);
  // The contact's slip velocities after the solve (m/s), for the static grip's drift.
  static void measureSlip(WheelState& s, const BodyMotion& m);
  // Hands the impulses to Bullet as forces over the step, reacts on a moving ground, and writes
  // the wheels' outputs.
  static void applyImpulses(detail::BodyRec& b, std::vector<WheelState>& states, const BodyMotion& m, float dt);
  static void finish(WheelState& s, float dt);
  static void idle(WheelCollider& w) {
    w.grounded_ = false;
    w.hit_ = {};
    w.forwardSlip_ = w.sidewaysSlip_ = 0;
  }
};

void WheelSolver::prepare(detail::WorldImpl& world, detail::BodyRec& b, WheelState& s, const BodyMotion& m, float dt) {
  WheelCollider& w = *s.wheel;
  Transform& t = w.transform();
  float radius = std::max(w.radius, 0.01f);
  float travel = std::max(w.suspensionDistance, 0.0f);
  float motor = finiteOr0(w, w.motorTorque, "motorTorque");
  float brake = std::max(0.0f, finiteOr0(w, w.brakeTorque, "brakeTorque"));
  float steer = finiteOr0(w, w.steerAngle, "steerAngle");

  // Spin: motor, then damping (implicit), then the brake, which may lock the wheel.
  s.inertia = 0.5f * std::max(w.mass, kMinWheelMass) * radius * radius;
  float omega = w.omega_ + motor * dt / s.inertia;
  omega /= 1 + std::max(w.wheelDampingRate, 0.0f) * dt / s.inertia;
  float brakeImpulse = brake * dt;
  if (std::abs(omega) * s.inertia <= brakeImpulse) {
    s.locked = brake > 0;
    s.lockCapacity = brakeImpulse - std::abs(omega) * s.inertia;
    omega = s.locked ? 0 : omega;
  } else {
    omega -= sgn(omega) * brakeImpulse / s.inertia;
  }
  s.omega1 = omega;

  s.up = t.up();
  Vec3 top = t.transformPoint(w.center);
  // The cast starts a radius above the suspension's top, so a body pressed into the ground (a
  // hard landing) still finds it and the bump stop lifts it out.
  float lead = radius;
  float length = lead + travel + radius;
  btVector3 from = bt(top + s.up * lead), to = bt(top - s.up * (travel + radius));
  WheelRay ray(from, to, &b, Layers::instance().collisionMask(w.object().layer()), world);
  world.rayTest(from, to, ray);
  s.grounded = ray.hasHit();
  if (!s.grounded) {
    w.compression_ = 0;
    return;
  }
  s.hitDistance = ray.m_closestHitFraction * length - lead;
  s.normal = normalized(vec(ray.m_hitNormalWorld));
  Vec3 contact = vec(ray.m_hitPointWorld);
  float raw = travel - (s.hitDistance - radius);
  s.compression = std::clamp(raw, 0.0f, travel);
  s.overshoot = std::max(0.0f, raw - travel);
  w.compression_ = s.compression;

  Vec3 heading = t.rotation() * (angleAxis(steer, axis::up) * axis::forward);
  s.fwd = normalized(heading - s.normal * dot(heading, s.normal));
  if (sqrLength(s.fwd) < 0.5f) s.fwd = normalized(cross(t.right(), s.normal));
  s.side = normalized(cross(s.normal, s.fwd));
  s.app = contact + s.up * w.forceAppPointDistance;

  s.groundCollider = world.colliderOf(ray.m_collisionObject, -1);
  if (RigidBody* gb = world.bodyOf(ray.m_collisionObject); gb && gb->rec_ && !gb->isKinematic) {
    s.ground = gb->rec_->rb.get();
    s.groundVel = vec(s.ground->getVelocityInLocalPoint(bt(contact) - s.ground->getCenterOfMassPosition()));
  } else if (gb && gb->rec_) {
    btRigidBody* k = gb->rec_->rb.get();
    s.groundVel = vec(k->getVelocityInLocalPoint(bt(contact) - k->getCenterOfMassPosition()));
  }

  s.kN = m.inverseMass(s.up, s.app);
  s.kX = m.inverseMass(s.fwd, s.app);
  s.kY = m.inverseMass(s.side, s.app);
}

void WheelSolver::finish(WheelState& s, float dt) {
  WheelCollider& w = *s.wheel;
  float radius = std::max(w.radius, 0.01f);
  float omega = s.omega1;
  if (s.grounded && !s.locked) omega -= s.Px * radius / s.inertia;
  w.omega_ = omega;
  w.rpm_ = omega * 60.0f / (2 * kPi);
  w.spinAngle_ = wrapAngle(w.spinAngle_ + omega * kRad2Deg * dt);
  w.grounded_ = s.grounded;
  w.sprungMass_ = s.weight / 9.81f;
  w.driftX_ = s.grounded && s.stickX ? w.driftX_ + s.vx * dt : 0;
  w.driftY_ = s.grounded && s.stickY ? w.driftY_ + s.vy * dt : 0;
  w.lastPn_ = s.grounded ? s.Pn : 0;
  w.lastPx_ = s.grounded ? s.Px : 0;
  w.lastPy_ = s.grounded ? s.Py : 0;
  if (!s.grounded) {
    WheelSolver::idle(w);
    return;
  }
  w.hit_.point = s.app - s.up * w.forceAppPointDistance;
  w.hit_.normal = s.normal;
  w.hit_.forwardDir = s.fwd;
  w.hit_.sidewaysDir = s.side;
  w.hit_.force = s.Pn / dt;
  w.hit_.forwardSlip = s.slipX;
  w.hit_.sidewaysSlip = s.slipY;
  w.hit_.collider = s.groundCollider;
  w.forwardSlip_ = s.slipX;
  w.sidewaysSlip_ = s.slipY;
}

std::vector<WheelCollider*> WheelSolver::activeWheels(detail::BodyRec& b) {
  std::vector<WheelCollider*> wheels;
  if (b.wheels.empty() || !b.rb) return wheels;
  RigidBody& body = *b.body;
  btRigidBody& rb = *b.rb;
  for (WheelCollider* w : b.wheels)
    if (w->isActiveAndEnabled()) wheels.push_back(w);
  const bool usable = !body.isKinematic && !body.outOfBounds_ && b.inWorld;
  if (usable)
    for (WheelCollider* w : wheels)
      if (w->motorTorque != 0) rb.activate(true);
  if (usable && rb.isActive()) return wheels;
  // Resting or not simulated: wheels keep their last contact, without spin.
  for (WheelCollider* w : wheels) {
    w->omega_ = 0;
    w->rpm_ = 0;
  }
  return {};
}

BodyMotion WheelSolver::predictMotion(detail::BodyRec& b, float dt) {
  btRigidBody& rb = *b.rb;
  BodyMotion m;
  m.com = vec(rb.getCenterOfMassPosition());
  m.invMass = rb.getInvMass();
  m.linearFactor = vec(rb.getLinearFactor());
  btMatrix3x3 inv = rb.getInvInertiaTensorWorld();
  inv = inv.scaled(rb.getAngularFactor());
  if (b.lockInWorld) {
    // Frozen body axes: project them out of the inverse inertia.
    btMatrix3x3 P = btMatrix3x3::getIdentity();
    btMatrix3x3 basis = rb.getWorldTransform().getBasis();
    for (int a = 0; a < 3; ++a)
      if (b.lock->axes[a]) {
        btVector3 ax = basis.getColumn(a);
        btMatrix3x3 outer(ax.x() * ax.x(), ax.x() * ax.y(), ax.x() * ax.z(), ax.y() * ax.x(), ax.y() * ax.y(),
                          ax.y() * ax.z(), ax.z() * ax.x(), ax.z() * ax.y(), ax.z() * ax.z());
        for (int i = 0; i < 3; ++i) P[i] -= outer[i];
      }
    inv = P * inv * P;
  }
  m.invInertia = inv;
  float linDamp = std::pow(1 - rb.getLinearDamping(), dt);
  float angDamp = std::pow(1 - rb.getAngularDamping(), dt);
  m.v = vec(rb.getLinearVelocity()) * linDamp +
        (vec(rb.getTotalForce()) * m.invMass + vec(rb.getGravity())) * dt * m.linearFactor;
  m.w = vec(rb.getAngularVelocity()) * angDamp + vec(inv * rb.getTotalTorque()) * dt;
  return m;
}

std::vector<WheelState> WheelSolver::prepareWheels(detail::WorldImpl& world, detail::BodyRec& b,
                                                   const std::vector<WheelCollider*>& wheels, BodyMotion& m, float dt) {
  btRigidBody& rb = *b.rb;
  // Weight shares from the wheels' places about the centre of mass, in the body's ground plane.
  Quat invRot = inverse(detail::quat(rb.getWorldTransform().getRotation()));
  std::vector<Vec2> places;
  for (WheelCollider* w : wheels) {
    Vec3 local = invRot * (w->transform().transformPoint(w->center) - m.com);
    places.push_back(Vec2(local.x, local.z));
  }
  std::vector<float> shares = weightShares(places);
  Vec3 g = vec(rb.getGravity());
  float gLen = length(g);
  Vec3 gDir = gLen > 0 ? g / gLen : Vec3(0);

  std::vector<WheelState> states(wheels.size());
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelState& s = states[i];
    s.wheel = wheels[i];
    prepare(world, b, s, m, dt);
    s.weight = shares[i] * b.body->mass * gLen * std::max(0.0f, -dot(s.up, gDir));
    if (s.grounded) {
      s.Pn = s.wheel->lastPn_;
      s.Px = s.wheel->lastPx_;
      s.Py = s.wheel->lastPy_;
      m.apply(s.up * s.Pn + s.fwd * s.Px + s.side * s.Py, s.app);
    }
  }
  return states;
}

float WheelSolver::suspensionImpulse(const WheelState& s, const BodyMotion& m, float dt) {
  const WheelCollider& w = *s.wheel;
  float travel = std::max(w.suspensionDistance, 0.0f);
  float rest = std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;
  float k = std::max(w.suspensionSpring.spring, 0.0f);
  float K = k * dt + std::max(w.suspensionSpring.damper, 0.0f);
  // Compression speed is the closing speed along the ground normal seen along the suspension
  // axis; the plain speed along a pitched body's up axis would count forward motion as bump.
  float cosUpN = std::max(dot(s.up, s.normal), kMinSuspensionCos);
  float vn = dot(m.at(s.app) - s.groundVel, s.normal) / cosUpN;
  float Pn = dt * (s.weight + k * (s.compression - rest) - K * vn) / (1 + dt * K * s.kN);
  if (s.overshoot > 0 && s.kN > 0) Pn = std::max(Pn, (kBumpStopRate * s.overshoot / dt - vn) / s.kN);
  return std::max(Pn, 0.0f);
}

WheelSolver::ContactSpeeds WheelSolver::contactSpeeds(const WheelState& s, const BodyMotion& m) {
  const Vec3 rel = m.at(s.app) - s.groundVel;
  return {dot(rel, s.fwd), dot(rel, s.side)};
}

float WheelSolver::forwardSlipAt(const WheelState& s, ContactSpeeds c, float P) {
  const float radius = std::max(s.wheel->radius, 0.01f);
  const float wheelK = s.locked ? 0 : radius * radius / s.inertia;
  const float v = c.forward + P * s.kX;
  const float u = s.omega1 * radius - P * wheelK;
  return (v - u) / std::max({std::abs(v), std::abs(u), kSlipSpeedFloor});
}

float WheelSolver::sidewaysSlipAt(const WheelState& s, ContactSpeeds c, float P) {
  return slipAngle(c.sideways + P * s.kY, std::max(std::abs(c.forward), kSlipSpeedFloor));
}

float WheelSolver::forwardImpulse(WheelState& s, ContactSpeeds c, float Fz, float dt) {
  const WheelCollider& w = *s.wheel;
  const float vx = c.forward;
  const float radius = std::max(w.radius, 0.01f);
  const WheelFrictionCurve& fc = w.forwardFriction;
  const float stiff = std::max(fc.stiffness, 0.0f);
  const float wheelK = s.locked ? 0 : radius * radius / s.inertia;
  const float u1 = s.omega1 * radius;
  auto slipAt = [&](float P) { return forwardSlipAt(s, c, P); };
  // While gripping, the contact is pulled back to where it first gripped, so nothing creeps.
  float P0 = (u1 - vx - w.driftX_ * kAnchorRate / dt) / std::max(s.kX + wheelK, 1e-9f);
  const float staticLimit = fc.extremumValue * stiff * Fz * dt;
  float Px;
  s.stickX = std::abs(vx) < kStickSpeed && std::abs(u1) < kStickSpeed && std::abs(P0) <= staticLimit;
  if (s.stickX) {
    Px = P0;
  } else {
    P0 = (u1 - vx) / std::max(s.kX + wheelK, 1e-9f);
    auto h = [&](float P) {
      float sl = slipAt(P);
      return P + sgn(sl) * fc.evaluate(sl) * stiff * Fz * dt;
    };
    Px = bisect(std::min(0.0f, P0), std::max(0.0f, P0), h);
  }
  if (s.locked) Px = std::clamp(Px, -s.lockCapacity / radius, s.lockCapacity / radius);
  return Px;
}

float WheelSolver::sidewaysImpulse(WheelState& s, ContactSpeeds c, float Fz, float dt) {
  const WheelCollider& w = *s.wheel;
  const float vx = c.forward, vy = c.sideways;
  const WheelFrictionCurve& sc = w.sidewaysFriction;
  const float stiff = std::max(sc.stiffness, 0.0f);
  auto slipAt = [&](float P) { return sidewaysSlipAt(s, c, P); };
  float P0 = (-vy - w.driftY_ * kAnchorRate / dt) / std::max(s.kY, 1e-9f);
  const float staticLimit = sc.extremumValue * stiff * Fz * dt;
  float Py;
  s.stickY = std::abs(vy) < kStickSpeed && std::abs(vx) < kStickSpeed && std::abs(P0) <= staticLimit;
  if (s.stickY) {
    Py = P0;
  } else {
    P0 = -vy / std::max(s.kY, 1e-9f);
    auto h = [&](float P) {
      float sl = slipAt(P);
      return P + sgn(sl) * sc.evaluate(sl) * stiff * Fz * dt;
    };
    Py = bisect(std::min(0.0f, P0), std::max(0.0f, P0), h);
  }
  return Py;
}

void WheelSolver::shareGrip(WheelState& s, float Fz, float dt) {
  const WheelCollider& w = *s.wheel;
  float maxX = std::max(curvePeak(w.forwardFriction) * Fz * dt, 1e-9f);
  float maxY = std::max(curvePeak(w.sidewaysFriction) * Fz * dt, 1e-9f);
  float e = (s.Px / maxX) * (s.Px / maxX) + (s.Py / maxY) * (s.Py / maxY);
  if (e <= 1) return;
  float scale = 1 / std::sqrt(e);
  s.Px *= scale;
  s.Py *= scale;
}

void WheelSolver::solvePass(WheelState& s, BodyMotion& m, float dt) {
  // Take this wheel's share out, solve it against the rest, put it back.
  m.apply(-(s.up * s.Pn + s.fwd * s.Px + s.side * s.Py), s.app);
  s.Pn = suspensionImpulse(s, m, dt);
  m.apply(s.up * s.Pn, s.app);
  const float Fz = s.Pn / dt;
  // Both tyre directions are solved from the same velocity, then share one friction ellipse.
  const ContactSpeeds c = contactSpeeds(s, m);
  s.Px = forwardImpulse(s, c, Fz, dt);
  s.Py = sidewaysImpulse(s, c, Fz, dt);
  shareGrip(s, Fz, dt);
  s.slipX = forwardSlipAt(s, c, s.Px);
  s.slipY = sidewaysSlipAt(s, c, s.Py);
  m.apply(s.fwd * s.Px + s.side * s.Py, s.app);
}

void WheelSolver::measureSlip(WheelState& s, const BodyMotion& m) {
  const float radius = std::max(s.wheel->radius, 0.01f);
  const Vec3 rel = m.at(s.app) - s.groundVel;
  const float surface = s.locked ? 0 : (s.omega1 - s.Px * radius / s.inertia) * radius;
  s.vx = dot(rel, s.fwd) - surface;
  s.vy = dot(rel, s.side);
}

void WheelSolver::applyImpulses(detail::BodyRec& b, std::vector<WheelState>& states, const BodyMotion& m, float dt) {
  btRigidBody& rb = *b.rb;
  for (WheelState& s : states) {
    if (s.grounded) {
      Vec3 force = (s.up * s.Pn + s.fwd * s.Px + s.side * s.Py) / dt;
      rb.applyForce(bt(force), bt(s.app - m.com));
      if (s.ground) {
        s.ground->applyForce(bt(-force), bt(s.app) - s.ground->getCenterOfMassPosition());
        s.ground->activate(true);
      }
    }
    finish(s, dt);
  }
}

namespace detail {

void solveWheels(WorldImpl& world, float dt) {
  for (auto& up : world.bodies) {
    BodyRec& b = *up;
    std::vector<WheelCollider*> wheels = WheelSolver::activeWheels(b);
    if (wheels.empty()) continue;
    BodyMotion m = WheelSolver::predictMotion(b, dt);
    std::vector<WheelState> states = WheelSolver::prepareWheels(world, b, wheels, m, dt);
    // Passes until no impulse moves by more than a small share of the wheels' weight; warm
    // started, a body rolling steadily needs two or three.
    float weightImpulse = 0;
    for (const WheelState& s : states) weightImpulse += s.weight * dt;
    const float settled = kConvergedShare * std::max(weightImpulse, 1e-6f);
    for (int pass = 0; pass < kPasses; ++pass) {
      float moved = 0;
      for (WheelState& s : states) {
        if (!s.grounded) continue;
        const float n = s.Pn, x = s.Px, y = s.Py;
        WheelSolver::solvePass(s, m, dt);
        moved = std::max({moved, std::abs(s.Pn - n), std::abs(s.Px - x), std::abs(s.Py - y)});
      }
      if (pass >= kMinPasses - 1 && moved < settled) break;
    }
    for (WheelState& s : states)
      if (s.grounded) WheelSolver::measureSlip(s, m);
    WheelSolver::applyImpulses(b, states, m, dt);
  }
}

}  // namespace detail

}  // namespace engine
