/*
 * Stores each pose relative to the parent and works out the world pose only when it is read.
 * Setters change the local values and call markDirty, which flags the whole subtree and tells the
 * watchers; the next read goes through updateWorld, which brings the ancestors up to date first.
 * World setters convert their argument into the parent's space and then use the local setters. The
 * rule to keep is that a dirty transform has no clean descendant.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Only the local pose is copied. The copy starts with no parent, children or watchers, and dirty,
// so its first read builds the world pose afresh.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

void Transform::describe(Describer<Transform>& d) {
  d.field("localPosition", &Transform::localPosition_);
  d.field("localRotation", &Transform::localRotation_);
  d.field("localScale", &Transform::localScale_);
}

void Transform::markDirty() {
  ++version_;
  // A dirty transform's descendants are dirty too (cleaning one cleans its ancestors first),
  // so the walk can stop here.
  if (dirty_) return;
  dirty_ = true;
  // The flag is already set here, so a watcher that reads the pose gets the new one. A watcher
  // must not watch or unwatch this transform from inside the call, as that would change the vector
  // being looped over.
  for (TransformWatcher* w : watchers_) w->transformChanged(*this);
  for (Transform* c : children_) c->markDirty();
}

void Transform::watch(TransformWatcher& w) {
  // A stale pose would swallow the next change's notice.
  updateWorld();
  if (std::find(watchers_.begin(), watchers_.end(), &w) == watchers_.end()) watchers_.push_back(&w);
}

void Transform::unwatch(TransformWatcher& w) {
  watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), &w), watchers_.end());
}

void Transform::updateWorld() const {
  if (!dirty_) return;
  // Applied to a point from right to left: scale, then rotation, then translation.
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::toMat4(localRotation_) * glm::scale(Mat4(1), localScale_);
  if (parent_) {
    world_ = parent_->localToWorld() * local;
    worldRotation_ = normalized(parent_->rotation() * localRotation_);
    // A product per axis cannot express the shear that a rotated child gets under a non-uniform
    // parent; world_ does carry it.
    worldScale_ = parent_->lossyScale() * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldPosition_ = Vec3(world_[3]);
  dirty_ = false;
}

const Mat4& Transform::localToWorld() const {
  updateWorld();
  return world_;
}
Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
  updateWorld();
  return worldPosition_;
}
Quat Transform::rotation() const {
  updateWorld();
  return worldRotation_;
}
Vec3 Transform::lossyScale() const {
  updateWorld();
  return worldScale_;
}

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p); }

void Transform::setRotation(Quat q) {
  setLocalRotation(parent_ ? normalized(engine::inverse(parent_->rotation()) * q) : normalized(q));
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  // The order of the two calls does not matter, since each conversion depends only on the parent's
  // pose.
  setPosition(p);
  setRotation(q);
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = normalized(q);
  markDirty();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
}

Vec3 Transform::transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
Vec3 Transform::inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
// A w of 0 leaves out the translation, while the 1 used for points includes it.
Vec3 Transform::transformVector(Vec3 v) const { return Vec3(localToWorld() * Vec4(v, 0)); }
Vec3 Transform::inverseTransformVector(Vec3 v) const { return Vec3(worldToLocal() * Vec4(v, 0)); }

void Transform::translate(Vec3 d, bool worldSpace) {
  // A local move is turned but not scaled, so a distance of 1 is one world unit whatever the
  // object's scale.
  setPosition(position() + (worldSpace ? d : transformDirection(d)));
}

void Transform::rotate(Vec3 e, bool worldSpace) {
  Quat q = euler(e);
  // Multiplying on the left turns about the world's axes, on the right about the object's own.
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(localRotation_ * q);
}

void Transform::rotateAround(Vec3 point, Vec3 ax, float degrees) {
  Quat q = angleAxis(degrees, ax);
  // The offset from the pivot is turned and added back. Half a turn about y with the pivot at x =
  // 1 takes an object from x = 3 to x = -1.
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (sqrLength(d) < 1e-12f) return;
  setRotation(lookRotation(d, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}
const Transform& Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

Transform* Transform::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // Siblings may share a name, so a match without the rest of the path does not end the search.
  // For "Arm/Hand", a first Arm with no Hand is passed over and the next Arm is tried.
  for (Transform* c : children_) {
    if (c->object().name() == head) {
      if (slash == std::string_view::npos) return c;
      if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

bool Transform::setParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return true;
  // isChildOf counts the transform itself, so this also refuses making it its own parent.
  if (newParent && newParent->isChildOf(*this)) {
    Log::warning("Cannot parent '" + name() + "' under its own descendant '" + newParent->name() + "'");
    return false;
  }
  // The world pose has to be read before parent_ changes, because updateWorld computes it through
  // parent_.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    if (parent_) {
      Vec3 ps = parent_->lossyScale();
      // A world scale of 2 under a parent scale of 4 becomes 0.5 locally. On an axis where the
      // parent's scale is practically 0 no local value can restore the world scale, so it is kept
      // undivided.
      auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
      localScale_ = Vec3(safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z));
      localPosition_ = Vec3(parent_->worldToLocal() * Vec4(wp, 1));
      localRotation_ = normalized(engine::inverse(parent_->rotation()) * wr);
    } else {
      localScale_ = ws;
      localPosition_ = wp;
      localRotation_ = wr;
    }
  }
  // The fields were written directly, so this single call covers all three. It is needed without
  // keepWorldPose too, since the same local pose now means a different world pose.
  markDirty();
  object().refreshActive();
  return true;
}

}  // namespace engine
