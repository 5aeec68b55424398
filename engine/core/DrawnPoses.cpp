/*
 * Keeps two step poses per tracked transform and turns them into a world-space offset matrix that
 * drawing puts in front of the world matrix. beforeFixedStep must run ahead of a step and
 * recordStep after it, so that moves made by game code are told apart from step motion. matrix and
 * pose look up the nearest entry at or above a transform and use its offset, which is cached in
 * the entry. index_ maps transform ids to places in entries_, so each removal has to repair it.
 */
#include "engine/core/DrawnPoses.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
Mat4 translation(Vec3 v) { return glm::translate(Mat4(1), v); }
}  // namespace

// The reference points into a vector and lasts only until entries are next added or removed.
DrawnPoses::Entry& DrawnPoses::entryFor(Transform& t) {
  dropDead();
  if (auto it = index_.find(t.id()); it != index_.end()) return entries_[it->second];
  index_[t.id()] = entries_.size();
  entries_.push_back({});
  entries_.back().transform = &t;
  return entries_.back();
}

const DrawnPoses::Entry* DrawnPoses::find(const Transform& t) const {
  auto it = index_.find(t.id());
  if (it == index_.end() || it->second >= entries_.size()) return nullptr;
  const Entry& e = entries_[it->second];
  // Comparing the handle rejects an index entry whose transform has since been destroyed.
  return e.transform.get() == &t ? &e : nullptr;
}

void DrawnPoses::track(Transform& t, Motion motion) {
  Entry& e = entryFor(t);
  e.motion = motion;
  e.follower = false;
  e.leader.reset();
  e.previousPosition = e.position = t.position();
  e.previousRotation = e.rotation = t.rotation();
  // Drops the cached matrix, which could otherwise still match this frame and version.
  e.offsetFrame = -1;
}

void DrawnPoses::follow(Transform& follower, Transform* leader) {
  if (!leader) {
    untrack(follower);
    return;
  }
  Entry& e = entryFor(follower);
  e.follower = true;
  e.leader = leader;
  e.offsetFrame = -1;
}

void DrawnPoses::untrack(Transform& t) {
  dropDead();
  auto it = index_.find(t.id());
  if (it == index_.end()) return;
  // Swap with the last entry so removal costs nothing to the others.
  const size_t i = it->second;
  index_.erase(it);
  if (i + 1 != entries_.size()) {
    entries_[i] = std::move(entries_.back());
    // With four entries, removing number 1 moves number 3 into its place, so the moved transform's
    // id must now map to 1.
    if (Transform* moved = entries_[i].transform.get()) index_[moved->id()] = i;
  }
  entries_.pop_back();
}

void DrawnPoses::dropDead() {
  auto dead = [](const Entry& e) { return !e.transform; };
  if (std::none_of(entries_.begin(), entries_.end(), dead)) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
  // Ids of destroyed transforms cannot be read any more: index the survivors afresh.
  index_.clear();
  for (size_t k = 0; k < entries_.size(); ++k) index_[entries_[k].transform->id()] = k;
}

void DrawnPoses::beforeFixedStep() {
  dropDead();
  for (Entry& e : entries_) {
    if (e.follower) continue;
    const Transform& t = *e.transform;
    const Vec3 p = t.position();
    // Setting both positions leaves nothing to blend. After a teleport from 0 to 10 and a step to
    // 10.1, drawing runs from 10 to 10.1; with the old history it would sweep from 0.
    if (p != e.position) e.previousPosition = e.position = p;
    if (e.motion == Motion::Pose) {
      const Quat q = t.rotation();
      if (q != e.rotation) e.previousRotation = e.rotation = q;
    }
  }
}

void DrawnPoses::recordStep() {
  for (Entry& e : entries_) {
    const Transform* t = e.transform.get();
    if (e.follower || !t) continue;
    e.previousPosition = e.position;
    e.position = t->position();
    e.previousRotation = e.rotation;
    e.rotation = t->rotation();
  }
}

Mat4 DrawnPoses::interpolatedOffset(const Entry& e) const {
  const Transform& t = *e.transform;
  const float a = static_cast<float>(scene_.runtime().clock().stepFraction());
  // What game code set since the last step is drawn as it is; only step motion is interpolated.
  const Vec3 p = t.position();
  // With step positions 2 and 3 and a fraction of 0.25 this draws at 2.25; if game code has since
  // set 5, it draws at 5.
  const Vec3 drawnAt = p == e.position ? glm::mix(e.previousPosition, e.position, a) : p;
  const Quat q = t.rotation();
  const Quat drawnTurn = e.motion == Motion::Pose && q == e.rotation ? slerp(e.previousRotation, e.rotation, a) : q;
  // Read from right to left: bring the pivot to the origin, apply the extra turn, then place it at
  // the drawn position. Children multiplied by the same matrix swing around that pivot.
  return translation(drawnAt) * glm::mat4_cast(drawnTurn * inverse(q)) * translation(-p);
}

const Mat4& DrawnPoses::offsetOf(const Entry& e) const {
  const int64_t frame = scene_.runtime().clock().frameCount();
  const uint64_t version = e.transform->version();
  const Transform* leader = e.follower ? e.leader.get() : nullptr;
  const uint64_t leaderVersion = leader ? leader->version() : 0;
  // The versions catch a transform or leader that moves again within the frame, after its offset
  // was computed.
  if (e.offsetFrame == frame && e.offsetVersion == version && e.leaderVersion == leaderVersion) return e.offset;
  // A leader that is itself a follower is not used, so the recursion goes one level deep and two
  // transforms following each other cannot loop.
  if (!e.follower) {
    e.offset = interpolatedOffset(e);
  } else if (const Entry* l = leader ? find(*leader) : nullptr; l && !l->follower) {
    // Shifted as the leader is, not turned with it: the follower keeps looking where it looks.
    e.offset = translation(Vec3(offsetOf(*l) * Vec4(leader->position(), 1)) - leader->position());
  } else {
    // Without a usable leader the follower draws at its world pose.
    e.offset = Mat4(1);
  }
  e.offsetFrame = frame;
  e.offsetVersion = version;
  e.leaderVersion = leaderVersion;
  return e.offset;
}

const DrawnPoses::Entry* DrawnPoses::governing(const Transform& t) const {
  if (entries_.empty()) return nullptr;
  // The search starts at the transform itself and the nearest entry wins. Offsets of tracked
  // ancestors further up are not added.
  for (const Transform* a = &t; a; a = a->parent())
    if (const Entry* e = find(*a)) return e;
  return nullptr;
}

Mat4 DrawnPoses::matrix(const Transform& t) const {
  const Entry* e = governing(t);
  return e ? offsetOf(*e) * t.localToWorld() : t.localToWorld();
}

DrawnPoses::Pose DrawnPoses::pose(const Transform& t) const {
  const Entry* e = governing(t);
  if (!e) return {t.position(), t.rotation()};
  const Mat4& o = offsetOf(*e);
  // The offset holds only turns and shifts, no scale, so its upper 3x3 part converts straight to a
  // quaternion.
  return {Vec3(o * Vec4(t.position(), 1)), normalized(glm::quat_cast(glm::mat3(o)) * t.rotation())};
}

void DrawnPoses::setDrawnView(const Mat4& viewProjection, Vec2 screenSize) {
  drawnViewProjection_ = viewProjection;
  drawnScreen_ = screenSize;
  drawnFrame_ = scene_.runtime().clock().frameCount();
}

bool DrawnPoses::drewThisFrame() const { return drawnFrame_ == scene_.runtime().clock().frameCount(); }

std::optional<Vec2> DrawnPoses::screenPoint(Vec3 world) const {
  if (!drewThisFrame()) return std::nullopt;
  const Vec4 clip = drawnViewProjection_ * Vec4(world, 1);
  // Rejects points behind or level with the camera and keeps the divisions below away from zero.
  if (clip.w <= 1e-6f) return std::nullopt;
  // Maps -1..1 to pixels: clip x 1 with w 2 gives 0.5, then 0.75, which is pixel 600 on a screen
  // 800 wide.
  return Vec2((clip.x / clip.w * 0.5f + 0.5f) * drawnScreen_.x, (clip.y / clip.w * 0.5f + 0.5f) * drawnScreen_.y);
}

}  // namespace engine
