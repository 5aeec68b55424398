#pragma once
// Where moving things are drawn. Physics moves bodies in fixed steps (50 a second of game time)
// while frames come at the display's rate, so most frames fall between two steps; drawn at their
// last step pose, moving things would stand still in some frames and jump in others. Transforms
// that move in the steps are tracked here with their poses after the last two steps, and a frame
// draws them interpolated by how far its time lies between those steps. Everything below a
// tracked transform draws relative to it, and a follower placed every frame from a leader's
// physics pose (a chase camera) draws shifted with the leader. Game code, reports and
// determinism keep using the physics poses: only drawing asks here.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

class DrawnPoses : public FrameSystem {
 public:
  // What the fixed steps move: the whole pose, or only the position (the rotation is set every
  // frame by game code and drawn as it is).
  enum class Motion { Pose, Position };

  explicit DrawnPoses(Scene& scene) : scene_(scene) {}
  static DrawnPoses& of(Scene& scene) { return scene.system<DrawnPoses>(); }

  // Starts (or restarts) tracking with no motion to interpolate yet.
  void track(Transform& t, Motion motion = Motion::Pose);
  // Draws `follower` shifted by the leader's interpolation; an empty leader ends following.
  void follow(Transform& follower, Transform* leader);
  void untrack(Transform& t);
  bool tracks(const Transform& t) const { return find(t) != nullptr; }

  // Before each fixed step's callbacks: a pose changed since the last step was moved by game
  // code outside the steps (a teleport, a turn in an update) and starts its history afresh.
  void beforeFixedStep() override;
  // After each physics step has written the bodies back, before its contact callbacks.
  void recordStep();

  // The world matrix to draw `t` with this frame.
  Mat4 matrix(const Transform& t) const;
  struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
  };
  Pose pose(const Transform& t) const;
  // Without poses (a scene with nothing tracked) these are the world pose.
  static Mat4 matrix(const DrawnPoses* poses, const Transform& t) {
    return poses ? poses->matrix(t) : t.localToWorld();
  }
  static Pose pose(const DrawnPoses* poses, const Transform& t) {
    return poses ? poses->pose(t) : Pose{t.position(), t.rotation()};
  }

  // The view the renderer drew this frame from, so reports can tell where things were on screen.
  void setDrawnView(const Mat4& viewProjection, Vec2 screenSize);
  // Pixels from the lower-left corner of the last drawn frame, when this frame was drawn and the
  // point lies in front of the camera.
  std::optional<Vec2> screenPoint(Vec3 world) const;
  bool drewThisFrame() const;

 private:
  struct Entry {
    Handle<Transform> transform;
    Motion motion = Motion::Pose;
    Handle<Transform> leader;  // set for followers, which keep no history of their own
    bool follower = false;
    Vec3 previousPosition{0}, position{0};  // world, after the last two steps
    Quat previousRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
    // This frame's drawn pose times the inverse of the world pose, cached per frame and pose.
    mutable Mat4 offset{1};
    mutable int64_t offsetFrame = -1;
    mutable uint64_t offsetVersion = 0;
    mutable uint64_t leaderVersion = 0;
  };

  Entry& entryFor(Transform& t);
  const Entry* find(const Transform& t) const;
  // Drawn pose over world pose for a tracked or following transform.
  const Mat4& offsetOf(const Entry& e) const;
  // The entry of the nearest tracked transform at or above `t`.
  const Entry* governing(const Transform& t) const;
  Mat4 interpolatedOffset(const Entry& e) const;
  void dropDead();

  Scene& scene_;
  std::vector<Entry> entries_;
  std::unordered_map<uint64_t, size_t> index_;  // transform id -> entry
  Mat4 drawnViewProjection_{1};
  Vec2 drawnScreen_{0};
  int64_t drawnFrame_ = -1;
};

}  // namespace engine
