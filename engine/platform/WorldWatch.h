#pragma once
// The soak run's referee: after every frame, every body and every inspected object must stand at
// a finite place inside the world, and over a run the heap must not keep growing. The world is
// the box around the scene's static solid colliders: nothing may rise far above it or stray far
// beyond its edges, and nothing may sink far under its ground. Where a fall catcher (a static
// trigger spanning the whole ground) lies under the world, nothing may fall far below it; where
// none does, a body that goes over the edge may fall for ever, and only its position's being
// finite and not above the world is checked from then on. The first breach fails the run.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Runtime;
class SceneObject;

class WorldWatch {
 public:
  // Margins around the world's box (m): the highest jump stays within the one above.
  struct Settings {
    float below = 50;
    float above = 50;
    float beyond = 200;
    // With no static colliders at all: the distance from the origin that is still the world (m).
    float open = 10000;
    // Growth of the heap in use from the first third of a scene's run to the last that fails it
    // (bytes, and a fraction of the first third's peak). A settled scene's heap holds to 0.1 MB.
    double heapGrowth = 2.0 * 1024 * 1024;
    double heapFraction = 0.05;
  } settings;

  explicit WorldWatch(std::vector<std::string> inspected) : inspected_(std::move(inspected)) {}

  // After a frame: empty, or one line naming the object, the frame and the breach.
  std::string check(Runtime& rt);
  // At the end of the run: empty, or the heap's growth.
  std::string finish() const;
  // One line for the log of a run that held: frames watched and the heap's two thirds.
  std::string summary() const;

  // Bytes the program's heap holds now (the sanitizer's count in a sanitizer build).
  static double heapInUse();

 private:
  void measureWorld(Runtime& rt);
  std::pair<double, double> thirds() const;
  std::string judge(Runtime& rt, const SceneObject& o);

  std::vector<std::string> inspected_;
  uint64_t scene_ = 0;                     // the scene (by load count) the world box and heap samples belong to
  int colliders_ = -1;                     // collider count the box was measured with
  bool bounded_ = false;                   // the scene has static solid colliders
  Vec3 min_{0}, max_{0};                   // their box (m)
  bool caught_ = false;                    // a fall catcher spans the ground
  float floor_ = 0;                        // the lowest catcher's bottom (m)
  std::unordered_set<uint64_t> overEdge_;  // objects that fell over the edge of a world without a catcher
  std::vector<double> heap_;               // heap in use after every stride-th frame of this scene (bytes)
  size_t stride_ = 1;                      // frames between samples; doubles as the run grows long
  size_t frames_ = 0;                      // frames checked
  size_t sceneFrames_ = 0;                 // frames checked in this scene
};

}  // namespace engine
