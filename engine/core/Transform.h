#pragma once
// Position, rotation and scale of a scene object relative to its parent; world pose is cached.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform;

// Hears that a transform's world pose may have changed: once each time the transform turns from
// read to changed (it or an ancestor moved, turned, scaled or was reparented), so a watcher
// that reads the pose after each call hears every later change.
class TransformWatcher {
 public:
  virtual void transformChanged(Transform& t) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& o);

  // World pose.
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  void setPositionAndRotation(Vec3 p, Quat q);
  // Euler angles in degrees, each read back in [0, 360).
  Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
  void setEulerAngles(Vec3 e) { setRotation(euler(e)); }
  // Approximate world scale (exact without rotated non-uniform parents).
  Vec3 lossyScale() const;

  // Pose relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return engine::eulerAngles(localRotation_); }
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(euler(e)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  Vec3 forward() const { return rotation() * axis::forward; }
  Vec3 right() const { return rotation() * axis::right; }
  Vec3 up() const { return rotation() * axis::up; }

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 inverseTransformPoint(Vec3 p) const;
  // Directions are rotated only; vectors are also scaled.
  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(Vec3 d) const { return engine::inverse(rotation()) * d; }
  Vec3 transformVector(Vec3 v) const;
  Vec3 inverseTransformVector(Vec3 v) const;

  void translate(Vec3 delta, bool worldSpace = false);
  // Rotates by Euler angles in local space (or world space).
  void rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void rotateAround(Vec3 point, Vec3 axisDir, float degrees);
  void lookAt(Vec3 target, Vec3 worldUp = axis::up);

  // Hierarchy. Reparenting keeps the world pose unless told otherwise; a parent that is this
  // transform or one of its descendants is refused.
  Transform* parent() const { return parent_; }
  bool setParent(Transform* newParent, bool keepWorldPose = true);
  Transform& root();
  const Transform& root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  // Child by name, or by a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& other) const;
  int siblingIndex() const;

  // Watchers are told of changes from now on (watching reads the pose); a copy has none.
  void watch(TransformWatcher& w);
  void unwatch(TransformWatcher& w);

  // Grows by one whenever this transform's world pose may have changed.
  uint64_t version() const {
    updateWorld();
    return version_;
  }

  static void describe(Describer<Transform>& d);

 private:
  friend class SceneObject;
  void markDirty();
  void updateWorld() const;

  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  mutable Mat4 world_{1};
  mutable Vec3 worldPosition_{0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  uint64_t version_ = 0;
  std::vector<TransformWatcher*> watchers_;  // told when the world pose turns stale
};

}  // namespace engine
