/*
 * Checks after each frame that the active bodies and the inspected objects of the running scene
 * stand at plausible places, and samples the heap so that lasting growth can be told at the end.
 * check drives it: a new scene load resets the state, a heap sample may be taken, measureWorld
 * refreshes the world's box, and judge tests objects against that box until one breaches. finish
 * and summary read the samples afterwards, so they speak of the last scene loaded.
 */
#include "engine/platform/WorldWatch.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Report.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#if defined(__SANITIZE_ADDRESS__)
#define DASTROVA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested rather than joined with && because a compiler without __has_feature could not parse the
// call on the line that tests for it.
#define DASTROVA_ASAN 1
#endif
#endif

#ifdef DASTROVA_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Only floating-point conversions may stand in f. Surplus arguments are ignored by printf, so f
// may use fewer than three, and text past 159 characters is cut off.
std::string format(const char* f, double a, double b = 0, double c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

}  // namespace

double WorldWatch::heapInUse() {
#ifdef DASTROVA_ASAN
  return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  // uordblks leaves out large blocks that the allocator maps on their own, so hblkhd is added.
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
#endif
}

void WorldWatch::measureWorld(Runtime& rt) {
  Scene& scene = rt.scene();
  PhysicsWorld* world = scene.findSystem<PhysicsWorld>();
  int colliders = world ? world->colliderCount() : 0;
  // The boxes are gathered again only when the collider count changes. check sets colliders_ to -1
  // on a scene load, which no real count equals, so a new scene with as many colliders is still
  // measured.
  if (colliders == colliders_) return;
  colliders_ = colliders;
  bounded_ = false;
  caught_ = false;
  if (!world) return;
  for (const auto& b : world->staticBoxes(false)) {
    min_ = bounded_ ? glm::min(min_, b.min) : b.min;
    max_ = bounded_ ? glm::max(max_, b.max) : b.max;
    bounded_ = true;
  }
  if (!bounded_) return;
  for (const auto& b : world->staticBoxes(true)) {
    // Compared with the finished ground box, so the solid colliders must be merged before this
    // loop.
    bool spans = b.min.x <= min_.x && b.min.z <= min_.z && b.max.x >= max_.x && b.max.z >= max_.z;
    if (!spans) continue;
    floor_ = caught_ ? std::min(floor_, b.min.y) : b.min.y;
    caught_ = true;
  }
}

std::string WorldWatch::judge(Runtime& rt, const SceneObject& o) {
  const Settings& s = settings;
  Vec3 p = o.transform().position();
  auto breach = [&](const std::string& what) {
    return "frame " + std::to_string(rt.clock().frameCount()) + ", scene " + rt.scene().name() + ": \"" + o.name() +
           "\" " + what + format(" at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  };
  if (!finite(p)) return breach("has a non-finite position");
  if (!bounded_) return glm::length(p) > s.open ? breach("left the open world") : "";
  if (p.y > max_.y + s.above) return breach(format("is above the world (higher than %.1f m)", max_.y + s.above));
  bool overGround = p.x >= min_.x && p.z >= min_.z && p.x <= max_.x && p.z <= max_.z;
  // An object remembered here skips the edge and depth tests until the next scene load. The finite
  // and height tests stand above this line so that they still apply to it.
  if (!caught_ && !overGround && p.y < min_.y) overEdge_.insert(o.id());
  if (overEdge_.count(o.id())) return "";
  if (p.x < min_.x - s.beyond || p.z < min_.z - s.beyond || p.x > max_.x + s.beyond || p.z > max_.z + s.beyond)
    return breach(format("is beyond the world's edge (x %.0f to %.0f, z %.0f to", min_.x - s.beyond, max_.x + s.beyond,
                         min_.z - s.beyond) +
                  format(" %.0f)", max_.z + s.beyond));
  if (caught_ && p.y < floor_ - s.below)
    return breach(format("fell below the fall catcher (lower than %.1f m)", floor_ - s.below));
  // With the ground's lowest point at 0 and a margin of 50, a body inside the footprint passes at
  // -40 and fails at -51.
  if (overGround && p.y < min_.y - s.below)
    return breach(format("sank through the ground (lower than %.1f m)", min_.y - s.below));
  return "";
}

std::string WorldWatch::check(Runtime& rt) {
  // Each scene has a world of its own and a heap of its own size.
  if (rt.sceneLoads() != scene_) {
    scene_ = rt.sceneLoads();
    colliders_ = -1;
    overEdge_.clear();
    heap_.clear();
    stride_ = 1;
    sceneFrames_ = 0;
  }
  ++frames_;
  // A bounded number of samples, so the watch itself never grows the heap it watches.
  constexpr size_t kSamples = 2048;
  if (sceneFrames_++ % stride_ == 0) {
    if (heap_.capacity() < kSamples) heap_.reserve(kSamples);
    // When full, the even samples are kept and the stride doubles: 2048 samples of frames 0 to
    // 2047 become 1024 of frames 0, 2, 4 and so on, and frame 2048 is the next one in step.
    if (heap_.size() == kSamples) {
      for (size_t i = 0; i < kSamples / 2; ++i) heap_[i] = heap_[2 * i];
      heap_.resize(kSamples / 2);
      stride_ *= 2;
    }
    heap_.push_back(heapInUse());
  }
  measureWorld(rt);
  Scene& scene = rt.scene();
  for (auto& o : scene.objects()) {
    if (!o || !o->activeInHierarchy() || !o->getComponent<RigidBody>()) continue;
    if (std::string why = judge(rt, *o); !why.empty()) return why;
  }
  for (auto& name : inspected_) {
    SceneObject* o = findInspected(scene, name);
    if (!o) continue;
    if (std::string why = judge(rt, *o); !why.empty()) return why;
  }
  return "";
}

// The first third's peak and the last third's low of the heap in use (bytes); zeros for short runs.
std::pair<double, double> WorldWatch::thirds() const {
  if (heap_.size() < 30) return {0, 0};
  auto third = static_cast<std::ptrdiff_t>(heap_.size() / 3);
  return {*std::max_element(heap_.begin(), heap_.begin() + third), *std::min_element(heap_.end() - third, heap_.end())};
}

std::string WorldWatch::summary() const {
  auto [first, last] = thirds();
  return std::to_string(frames_) + " frames inside the world" +
         (first > 0 ? format("; heap %.1f MB at most in the first third, %.1f MB at least in the last", first / 1048576,
                             last / 1048576)
                    : "");
}

std::string WorldWatch::finish() const {
  // A leak shows as a last third of the run that never comes back down to the first third's
  // peak (which holds the scene's settling in).
  auto [first, last] = thirds();
  if (first <= 0) return "";
  double grown = last - first;
  // Both limits must be passed. With the default settings a 20 MB peak needs more than 2 MB of
  // growth, while a 100 MB peak needs more than 5 MB.
  if (grown > settings.heapGrowth && grown > first * settings.heapFraction)
    return format("the heap kept growing: %.1f MB at most in the first third of the run, at least %.1f MB in the",
                  first / 1048576, last / 1048576) +
           format(" last (+%.1f MB)", grown / 1048576);
  return "";
}

}  // namespace engine
