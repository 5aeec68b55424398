// Building Bullet objects from components: shapes, compound bodies and their mass, settings
// pushed into bodies, the rotation lock, joints.

#include <BulletCollision/Gimpact/btGImpactShape.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {
// Bullet's constraint type tag for our own lock rows (only used for serialisation).
constexpr btTypedConstraintType kLockType = D6_CONSTRAINT_TYPE;

// The volumes serve as weights: rebuildBody shares a body's mass among its colliders by them. A
// mesh counts as its scaled bounding box, and a shape without geometry weighs nothing.
float shapeVolume(const ShapeDesc& d, Vec3 s) {
  Vec3 a = glm::abs(s);
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      return d.size.x * d.size.y * d.size.z * a.x * a.y * a.z;
    case ShapeDesc::Kind::Sphere: {
      float r = d.radius * std::max({a.x, a.y, a.z});
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeDesc::Kind::Capsule: {
      float r = d.radius * std::max({a.x, a.y, a.z});
      // The height includes both caps, so the cylinder is what remains between them, and none
      // remains when the caps already fill the height.
      float h = std::max(0.0f, d.height * a[d.direction] - 2 * r);
      return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeDesc::Kind::Mesh: {
      if (!d.mesh || d.mesh->vertices.empty()) return 0;
      Vec3 lo(INFINITY), hi(-INFINITY);
      for (Vec3 v : d.mesh->vertices) {
        lo = glm::min(lo, v * a);
        hi = glm::max(hi, v * a);
      }
      // A flat mesh would have no volume and so no share of the mass; each side counts as at least
      // 0.01. A 10 by 10 sheet gives 10 * 0.01 * 10 = 1.
      Vec3 e = glm::max(hi - lo, Vec3(0.01f));
      return e.x * e.y * e.z;
    }
    default:
      return 0;
  }
}
}  // namespace

int maskOf(int layer) { return static_cast<int>(Layers::instance().collisionMask(layer)); }

// Takes the snapshot that settingsChanged and scaleChanged later compare with the live component,
// and that the shape builders read in its place.
void captureSettings(ColliderRec& r) {
  Collider& c = *r.collider;
  r.desc = c.shapeDesc();
  r.center = c.center;
  r.scale = worldScaleOf(c.transform());
  r.trigger = c.isTrigger;
  r.layer = c.object().layer();
  r.friction = c.friction;
  r.bounciness = c.bounciness;
}
// Leaves scale out: scaleChanged tests it with a tolerance, since a world scale is computed
// through the parents and may differ by rounding.
bool settingsChanged(const ColliderRec& r) {
  const Collider& c = *r.collider;
  return r.center != c.center || r.trigger != c.isTrigger || r.friction != c.friction || r.bounciness != c.bounciness ||
         r.layer != c.object().layer() || !c.hasShape(r.desc);
}
bool scaleChanged(const ColliderRec& r) {
  return glm::any(glm::greaterThan(glm::abs(r.scale - worldScaleOf(r.collider->transform())), Vec3(kPoseEpsilon)));
}
// The centre goes through the whole transform, scale included, while the pose carries only
// position and rotation; the scale is built into the shape.
btTransform colliderPose(const ColliderRec& r) {
  Transform& t = r.collider->transform();
  return makeTransform(t.transformPoint(r.center), t.rotation());
}

// Bullet multiplies velocity by (1 - damping)^dt each step, while drag here means a factor of 1 -
// drag * dt, so this solves for the damping that gives it. Drag 1 at dt 0.02 wants 0.98 per step:
// damping is 1 - 0.98^50, about 0.636.
float bulletDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  float perStep = drag * dt;
  // Drag this strong stops the body within one step; going on would raise zero or a negative
  // number to a power.
  if (perStep >= 1) return 1;
  return 1 - std::pow(1 - perStep, 1 / dt);
}

// --- AxisLock ------------------------------------------------------------------

AxisLock::AxisLock(btRigidBody& body) : btTypedConstraint(kLockType, body) {}

// Each locked axis takes one solver row; nub is set to the rest of the six degrees of freedom.
void AxisLock::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = count();
  info->nub = 6 - count();
}

// Writes one row per locked axis, asking for no spin about that axis of the body as it now points
// in the world. The error is zero, so the rows stop rotation but don't turn the body back after
// any drift.
void AxisLock::getInfo2(btConstraintInfo2* info) {
  const btMatrix3x3& basis = m_rbA.getCenterOfMassTransform().getBasis();
  int row = 0;
  for (int a = 0; a < 3; ++a) {
    if (!axes[a]) continue;
    btVector3 axis = basis.getColumn(a);
    // Rows lie rowskip values apart in the solver's arrays, and skipped axes use none, so row
    // counts locked axes and not a.
    int o = row * info->rowskip;
    for (int k = 0; k < 3; ++k) {
      info->m_J1angularAxis[o + k] = axis[k];
      if (info->m_J2angularAxis) info->m_J2angularAxis[o + k] = -axis[k];
    }
    info->m_constraintError[o] = 0;
    ++row;
  }
}

// Builds the shape with the scale already applied, so poses need none. Negative scales count by
// their size, tiny shapes are held above zero, and a mesh without triangles gives null, which
// callers must handle.
std::unique_ptr<btCollisionShape> WorldImpl::makeShape(ColliderRec& r, bool dynamic) {
  const ShapeDesc& d = r.desc;
  Vec3 s = glm::abs(r.scale);
  float maxScale = std::max({s.x, s.y, s.z});
  r.meshData.reset();
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      return std::make_unique<btBoxShape>(bt(glm::max(d.size * s * 0.5f, Vec3(1e-4f))));
    case ShapeDesc::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius * maxScale, 1e-4f));
    case ShapeDesc::Kind::Capsule: {
      int dir = std::clamp(d.direction, 0, 2);
      // The radius follows the larger scale across the capsule and the height the scale along it.
      // Bullet wants only the cylinder's length: direction 1, radius 0.5, height 2 and scale (1,
      // 2, 3) give radius 1.5 and cylinder 2 * 2 - 3 = 1.
      float radius = std::max(d.radius * std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]), 1e-4f);
      float cylinder = std::max(d.height * s[dir] - 2 * radius, 0.0f);
      if (dir == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (dir == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    case ShapeDesc::Kind::Mesh: {
      if (!d.mesh || d.mesh->triangleCount() == 0) return nullptr;
      const TriangleMesh& m = *d.mesh;
      if (d.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off recomputing the bounds for each point; the call after the loop does
        // it once.
        for (Vec3 v : m.vertices) hull->addPoint(bt(v * s), false);
        hull->recalcLocalAabb();
        return hull;
      }
      // Bullet keeps pointers into the mesh's own vectors and copies nothing, so these must not be
      // resized or freed while the shape is in use.
      btIndexedMesh part;
      part.m_numTriangles = m.triangleCount();
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
      part.m_triangleIndexStride = 3 * sizeof(uint32_t);
      part.m_numVertices = static_cast<int>(m.vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
      part.m_vertexStride = sizeof(Vec3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      auto array = std::make_unique<btTriangleIndexVertexArray>();
      array->addIndexedMesh(part, PHY_INTEGER);
      std::unique_ptr<btCollisionShape> shape;
      // Bullet's BVH mesh shape is for objects that the solver doesn't move; a moving triangle
      // mesh needs the GImpact shape.
      if (dynamic) {
        auto g = std::make_unique<btGImpactMeshShape>(array.get());
        g->setLocalScaling(bt(s));
        // GImpact keeps its own bounds, which must be refreshed after the scaling and before the
        // shape is used.
        g->updateBound();
        shape = std::move(g);
      } else {
        auto bvh = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        bvh->setLocalScaling(bt(s));
        shape = std::move(bvh);
      }
      // The shape only points to the vertex array, so the record owns it for as long as the shape
      // lives.
      r.meshData = std::move(array);
      return shape;
    }
    default:
      return nullptr;
  }
}

// Puts a collider into the world as an object of its own: one without a body, or a trigger, which
// must not become part of its body's solid shape. Without geometry it stays out, and inWorld stays
// false.
void WorldImpl::addObject(ColliderRec& r) {
  r.shape = makeShape(r, false);
  if (!r.shape) return;
  r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *r.object;
  o.setCollisionShape(r.shape.get());
  // The index tells which record type the pointer leads to; bodyOf relies on the two agreeing.
  o.setUserPointer(&r);
  o.setUserIndex(kKindCollider);
  o.setFriction(r.friction);
  o.setRestitution(r.bounciness);
  // A trigger under a body moves with it, so it is kinematic; a collider without a body is static.
  int flags = r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Triggers keep reporting while the bodies around them sleep. Fixed scenery stays awake: put to
  // sleep (bounds kept, pairs with resting bodies untested) a ragdoll landing on the bounce pad
  // sank into the ground and never came to rest.
  o.setActivationState(r.trigger || r.body ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  // The pose is set before the object is added, so that its first bounds are already in the right
  // place.
  o.setWorldTransform(colliderPose(r));
  world.addCollisionObject(&o, groupOf(r.layer), maskOf(r.layer));
  r.inWorld = true;
  r.version = r.collider->transform().version();
}

// Takes things down from user to used: the object points to the shape and the shape to the mesh
// data, so each goes before what it needs.
void WorldImpl::removeObject(ColliderRec& r) {
  if (r.inWorld) world.removeCollisionObject(r.object.get());
  r.inWorld = false;
  r.object.reset();
  r.shape.reset();
  r.meshData.reset();
}

// Sends a collider one of three ways: a wheel is only listed with its body, a solid collider under
// a body waits for rebuildBody to give it a shape, and the others get their own object at once.
void WorldImpl::attachCollider(ColliderRec& r) {
  captureSettings(r);
  r.body = bodyFor(*r.collider);
  r.parentSeen = r.collider->transform().parent();
  // Set to a value that no real component count should produce, so listenersOf builds its list on
  // first use.
  r.listenerStamp = ~size_t(0);
  if (auto* wheel = dynamic_cast<WheelCollider*>(r.collider)) {
    r.isWheel = true;
    if (r.body) r.body->wheels.push_back(wheel);
    return;
  }
  if (r.body && !r.trigger) {
    r.body->children.push_back(&r);
    r.body->shapeDirty = true;
    return;
  }
  if (r.body) r.body->triggers.push_back(&r);
  addObject(r);
}

void WorldImpl::detachCollider(ColliderRec& r) {
  if (r.body) {
    auto drop = [&](auto& v, auto* p) { v.erase(std::remove(v.begin(), v.end(), p), v.end()); };
    if (auto* wheel = dynamic_cast<WheelCollider*>(r.collider)) drop(r.body->wheels, wheel);
    drop(r.body->triggers, &r);
    // A change in size shows that the collider was part of the body's shape, and not just one of
    // its triggers or wheels.
    size_t before = r.body->children.size();
    drop(r.body->children, &r);
    if (r.body->children.size() != before) {
      r.body->shapeDirty = true;
      // The Bullet body still points to this shape until rebuildBody gives it a new one. Parking
      // it here keeps removeObject below from freeing it too early.
      r.body->retiredShapes.push_back(std::move(r.shape));
      r.body->retiredMeshes.push_back(std::move(r.meshData));
    }
  }
  removeObject(r);
  r.body = nullptr;
}

void WorldImpl::removeBodyFromWorld(BodyRec& b) {
  if (b.inWorld) world.removeRigidBody(b.rb.get());
  b.inWorld = false;
}

void WorldImpl::addBodyToWorld(BodyRec& b) {
  if (b.inWorld) return;
  int layer = b.body->object().layer();
  b.layer = layer;
  // Bullet takes the collision group and mask when a body is added, so a later layer change means
  // removing and adding it again.
  world.addRigidBody(b.rb.get(), groupOf(layer), maskOf(layer));
  b.inWorld = true;
}

// Makes the body's shape anew from its colliders, derives centre of mass and inertia from their
// volumes, and creates or updates the Bullet body. It works with the body out of the world and
// puts it back last, once mass and flags are set.
void WorldImpl::rebuildBody(BodyRec& b) {
  RigidBody& body = *b.body;
  removeBodyFromWorld(b);
  bool dynamic = !body.isKinematic;
  Transform& t = body.transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Quat inv = engine::inverse(rot);

  // Child poses relative to the body's object, and the mass distribution they imply.
  struct Child {
    btTransform pose;
    float volume;
    btVector3 inertia;  // per unit mass about the child's own centre
  };
  std::vector<Child> kids;
  float totalVolume = 0;
  Vec3 weighted(0);
  // The argument turns on a bounding-box tree over the children, used here only for more than
  // eight.
  auto compound = std::make_unique<btCompoundShape>(b.children.size() > 8);
  b.compound.reset();
  for (ColliderRec* r : b.children) {
    captureSettings(*r);
    r->shape = makeShape(*r, dynamic);
    Transform& ct = r->collider->transform();
    // Poses are relative to the body's position and rotation but not to its scale, which is
    // already in the distances and shapes.
    Vec3 rel = inv * (ct.transformPoint(r->center) - pos);
    Quat relRot = normalized(inv * ct.rotation());
    Child k{makeTransform(rel, relRot), shapeVolume(r->desc, r->scale), btVector3(0, 0, 0)};
    if (r->shape) r->shape->calculateLocalInertia(1, k.inertia);
    totalVolume += k.volume;
    weighted += rel * k.volume;
    kids.push_back(k);
  }
  // The volume-weighted mean of the collider centres: volumes 1 and 3 at x = 0 and x = 4 give 12 /
  // 4 = 3.
  b.autoCom = totalVolume > 0 ? weighted / totalVolume : Vec3(0);
  // Inertia per unit mass about the automatic centre, in the object's axes (diagonal part).
  Vec3 inertia(0);
  for (auto& k : kids) {
    if (totalVolume <= 0) break;
    float share = k.volume / totalVolume;
    btMatrix3x3 R = k.pose.getBasis();
    // Turns the child's own inertia into the object's axes, as R * I * R transposed; scaled()
    // multiplies the columns of R by the diagonal.
    btMatrix3x3 local = R.scaled(k.inertia) * R.transpose();
    Vec3 d = vec(k.pose.getOrigin()) - b.autoCom;
    // The parallel-axis rule: a child off the centre adds its squared distance from each axis.
    // With half the mass and 2 units away along x it adds 0.5 * 4 = 2 to y and z, and nothing to
    // x.
    inertia.x += share * (local[0][0] + d.y * d.y + d.z * d.z);
    inertia.y += share * (local[1][1] + d.x * d.x + d.z * d.z);
    inertia.z += share * (local[2][2] + d.x * d.x + d.y * d.y);
  }
  b.autoInertia = totalVolume > 0 ? glm::max(inertia, Vec3(1e-4f)) : Vec3(1.0f / 6.0f);
  // A centre set explicitly is kept; otherwise the automatic one is written back to the component.
  if (!body.comSet_) body.com_ = b.autoCom;

  Vec3 oldCom = b.appliedCom;
  b.appliedCom = body.com_;
  // One collider centred on the centre of mass needs no compound around it (cheaper contacts).
  btCollisionShape* single = nullptr;
  if (kids.size() == 1 && b.children[0]->shape) {
    btTransform pose = kids[0].pose;
    pose.setOrigin(pose.getOrigin() - bt(b.appliedCom));
    btQuaternion q = pose.getRotation();
    // A rotation and its negated quaternion are the same, so w near 1 or -1 both mean unrotated.
    if (pose.getOrigin().length() < kPoseEpsilon && std::abs(std::abs(q.w()) - 1) < kPoseEpsilon)
      single = b.children[0]->shape.get();
  }
  for (size_t i = 0; i < kids.size() && !single; ++i) {
    if (!b.children[i]->shape) {
      // Keep indices parallel to the colliders: an empty child for a collider without geometry.
      static btEmptyShape empty;
      compound->addChildShape(kids[i].pose, &empty);
      continue;
    }
    btTransform pose = kids[i].pose;
    // Bullet puts a body's origin at its centre of mass, so child poses are moved to be relative
    // to it.
    pose.setOrigin(pose.getOrigin() - bt(b.appliedCom));
    compound->addChildShape(pose, b.children[i]->shape.get());
  }

  btCollisionShape* shape = single ? single : static_cast<btCollisionShape*>(compound.get());
  if (!b.rb) {
    // Mass zero is only for construction; massDirty, set below, makes pushBodySettings supply the
    // real mass before the body enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(kKindBody);
    // Otherwise adding the body would replace its own gravity with the world's, undoing
    // useGravity.
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.rb->setWorldTransform(bodyPoseFor(b));
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    b.rb->setLinearVelocity(bt(body.velocity_));
    b.rb->setAngularVelocity(bt(body.angularVelocity_));
  } else {
    b.rb->setCollisionShape(shape);
    // Keep the velocity of the material point that is the new centre of mass.
    btTransform old = b.rb->getWorldTransform();
    btVector3 w = b.rb->getAngularVelocity();
    // The origin moves with the centre of mass while the object stays put. The new point's
    // velocity is v + w x shift: spin (0, 0, 2) and shift (1, 0, 0) add (0, 2, 0).
    btVector3 shift = old.getBasis() * bt(b.appliedCom - oldCom);
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() + w.cross(shift));
    btTransform moved(old.getRotation(), old.getOrigin() + shift);
    b.rb->setWorldTransform(moved);
    b.rb->setInterpolationWorldTransform(moved);
  }
  if (!b.children.empty()) {
    // Bullet holds one friction and one restitution per body, so the first collider's values apply
    // to all of them.
    b.rb->setFriction(b.children.front()->friction);
    b.rb->setRestitution(b.children.front()->bounciness);
  }
  b.compound = single ? nullptr : std::move(compound);
  // The body now uses the new shape, so nothing points to the parked ones any more.
  b.retiredShapes.clear();
  b.retiredMeshes.clear();
  b.childVersions.assign(b.children.size(), ~0ull);
  b.shapeDirty = false;
  b.massDirty = true;
  b.kinematic = -1;  // flags are pushed again
  pushBodySettings(b, lastDt);
  addBodyToWorld(b);
}

// Compares each setting with the value last pushed and passes on only the differences. Order
// matters: the kinematic switch marks the mass for pushing, and both mark gravity for pushing
// after them.
void WorldImpl::pushBodySettings(BodyRec& b, float dt) {
  RigidBody& body = *b.body;
  btRigidBody& rb = *b.rb;
  // Bullet treats mass zero as immovable, so a dynamic body keeps at least a tiny mass.
  float mass = std::max(body.mass, 1e-7f);
  int kinematic = body.isKinematic ? 1 : 0;
  if (kinematic != b.kinematic) {
    if (kinematic) {
      rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
      rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // Forced, because a plain state change is ignored while the state is DISABLE_DEACTIVATION,
      // as it is after being kinematic.
      rb.forceActivationState(ACTIVE_TAG);
      rb.setDeactivationTime(0);
    }
    b.kinematic = kinematic;
    b.massDirty = true;
    // Matches neither 0 nor 1, so the gravity step below runs again.
    b.gravity = -1;
  }
  if (b.massDirty || mass != b.mass) {
    // Moments set explicitly stay as they are when the mass changes; automatic ones are per unit
    // mass and grow with it.
    Vec3 moments = body.inertiaSet_ ? body.inertia_ : b.autoInertia * mass;
    if (!body.inertiaSet_) body.inertia_ = moments;
    // Bullet sorts bodies into static and moving when they are added: re-add after a change.
    bool readd = b.inWorld && (kinematic != 0) != (rb.getInvMass() == 0);
    if (readd) removeBodyFromWorld(b);
    rb.setMassProps(kinematic ? 0 : mass, kinematic ? btVector3(0, 0, 0) : bt(moments));
    // setMassProps with zero mass marks the body static, so that flag is removed and the kinematic
    // one kept.
    if (kinematic)
      rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
    rb.updateInertiaTensor();
    if (readd) addBodyToWorld(b);
    b.mass = mass;
    b.massDirty = false;
    b.gravity = -1;
  }
  // Damping is worked out for one step length, so a new dt needs it pushed again even when drag is
  // unchanged.
  if (body.drag != b.drag || body.angularDrag != b.angularDrag || dt != lastDt) {
    rb.setDamping(bulletDamping(body.drag, dt), bulletDamping(body.angularDrag, dt));
    b.drag = body.drag;
    b.angularDrag = body.angularDrag;
  }
  int grav = body.useGravity ? 1 : 0;
  if (grav != b.gravity) {
    rb.setGravity(grav ? bt(gravity) : btVector3(0, 0, 0));
    b.gravity = grav;
  }
  if (body.constraints != b.constraints) {
    uint32_t c = body.constraints;
    rb.setLinearFactor(
        btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
    // With all three axes frozen a zero angular factor is enough. Fewer go through AxisLock,
    // because Bullet's factor works on world axes and the lock on the body's own.
    bool all = (c & kFreezeRotation) == kFreezeRotation;
    rb.setAngularFactor(all ? 0 : 1);
    if (!b.lock) b.lock = std::make_unique<AxisLock>(rb);
    b.lock->axes[0] = !all && (c & kFreezeRotationX);
    b.lock->axes[1] = !all && (c & kFreezeRotationY);
    b.lock->axes[2] = !all && (c & kFreezeRotationZ);
    bool want = b.lock->count() > 0;
    if (want && !b.lockInWorld) world.addConstraint(b.lock.get(), true);
    if (!want && b.lockInWorld) world.removeConstraint(b.lock.get());
    b.lockInWorld = want;
    b.constraints = c;
    // A sleeping body wouldn't react to axes that were just freed, so it is woken.
    rb.activate(true);
  }
  if (!b.ccdSet || body.collisionDetectionMode != b.ccd) {
    btVector3 lo, hi;
    btTransform id = btTransform::getIdentity();
    float size = 0.5f;
    if (!b.children.empty()) {
      rb.getCollisionShape()->getAabb(id, lo, hi);
      // Takes the smallest side of the bounds, as a thin body passes through things soonest. A
      // smallest side of 0.2 gives a threshold of 0.1 and a swept radius of 0.08; zero for both
      // turns sweeping off.
      size = std::max(0.01f, (hi - lo).minAxis() == 0 ? (hi - lo).x() : (hi - lo)[(hi - lo).minAxis()]);
    }
    bool ccd = body.collisionDetectionMode != CollisionDetection::Discrete;
    rb.setCcdMotionThreshold(ccd ? size * 0.5f : 0);
    rb.setCcdSweptSphereRadius(ccd ? size * 0.4f : 0);
    b.ccd = body.collisionDetectionMode;
    b.ccdSet = true;
  }
  if (body.sleepThreshold != b.sleepThreshold) {
    rb.setSleepingThresholds(body.sleepThreshold, body.sleepThreshold);
    b.sleepThreshold = body.sleepThreshold;
  }
  int layer = body.object().layer();
  if (layer != b.layer && b.inWorld) {
    removeBodyFromWorld(b);
    addBodyToWorld(b);
  }
}

// Destroys the Bullet constraints touching this body, from either end, because they hold
// references to it. The joint records stay, so refreshJoints can build them again later.
void WorldImpl::dropJointsOf(BodyRec& b) {
  for (auto& j : joints) {
    if (j->a != &b && j->b != &b) continue;
    if (j->inWorld) world.removeConstraint(j->constraint.get());
    j->inWorld = false;
    j->constraint.reset();
    j->a = j->b = nullptr;
  }
}

// Builds the constraint of each joint that has none in the world. A joint whose bodies aren't
// ready is passed over and tried again on the next call.
void WorldImpl::refreshJoints() {
  for (auto& j : joints) {
    if (j->inWorld) continue;
    ConeTwistJoint& joint = *j->joint;
    RigidBody* own = joint.getComponent<RigidBody>();
    if (!own || !own->rec_ || !own->rec_->rb) continue;
    RigidBody* other = joint.connectedBody.get();
    // A connected body without a Bullet body yet means waiting; only an empty connection ties the
    // joint to the world.
    if (other && (!other->rec_ || !other->rec_->rb)) continue;
    BodyRec& a = *own->rec_;
    // Frames: the anchor with the twist axis as x, in each body's centre-of-mass frame.
    Vec3 x = normalized(joint.axis);
    // Removes the part of swingAxis along the twist axis, to make the two perpendicular: axis (1,
    // 0, 0) and swingAxis (1, 1, 0) give (0, 1, 0).
    Vec3 y = normalized(joint.swingAxis - x * dot(joint.swingAxis, x));
    if (sqrLength(x) < 0.5f) x = axis::right;
    // When swingAxis is parallel to the twist axis nothing is left, so another perpendicular is
    // chosen, avoiding up when x is itself nearly vertical.
    if (sqrLength(y) < 0.5f) y = std::abs(x.y) < 0.9f ? normalized(cross(axis::up, x)) : axis::forward;
    Vec3 z = cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    Transform& t = own->transform();
    // Scales the anchor and measures it from the centre of mass: anchor y 1, scale 2 and centre y
    // 0.5 give 1.5.
    btTransform frameA(basis, bt(joint.anchor * t.lossyScale() - a.appliedCom));
    btTransform worldFrame = a.rb->getWorldTransform() * frameA;
    if (other) {
      BodyRec& b = *other->rec_;
      // Both frames coincide at this moment, so the bodies' current pose becomes zero swing and
      // twist, from which the limits count. Build joints while the bodies are in their rest pose.
      btTransform frameB = b.rb->getWorldTransform().inverse() * worldFrame;
      j->constraint = std::make_unique<btConeTwistConstraint>(*a.rb, *b.rb, frameA, frameB);
      j->b = &b;
    } else {
      j->constraint =
          std::make_unique<btConeTwistConstraint>(*a.rb, btTypedConstraint::getFixedBody(), frameA, worldFrame);
      j->b = nullptr;
    }
    j->a = &a;
    // Bullet's cone-twist order: swing span 1 about z, swing span 2 about y, twist about x.
    j->constraint->setLimit(joint.swingLimit2 * kDeg2Rad, joint.swingLimit1 * kDeg2Rad, joint.twistLimit * kDeg2Rad);
    // Bullet's flag asks whether to disable collisions between the linked bodies, hence the
    // negation.
    world.addConstraint(j->constraint.get(), !joint.enableCollision);
    j->inWorld = true;
  }
}

}  // namespace engine::detail
