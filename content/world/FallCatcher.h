#pragma once
// The floor under every scene: a motorbike or the player character that falls below it (through
// a gap, off the edge of the world, or out of a crash) is put back where it started, at rest, so
// no fall ever loses the player or a bike for good.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class RigidBody;
}

namespace content {

class FallCatcher : public engine::Behaviour {
 public:
  // Settings.
  float floorHeight = -40;  // m: below this height a watched body has left the world

  // Run-time state.
  int caught = 0;  // bodies put back so far

  // Watches the player character and every motorbike of the scene from where they stand now.
  void Start() override;
  void FixedUpdate() override;
  static void describe(engine::Describer<FallCatcher>& d);

 private:
  struct Watched {
    engine::Handle<engine::RigidBody> body;
    engine::Vec3 position{0};  // world pose to put it back at
    engine::Quat rotation{1, 0, 0, 0};
    bool keepHeading = false;  // the character keeps facing where it faced
    bool rests = false;        // put to sleep where it is put (the bikes)
  };
  void putBack(const Watched& w);
  std::vector<Watched> watched_;
};

// The catcher object every scene gets after its own set-up.
inline constexpr const char* kFallCatcherName = "WorldFloor";
FallCatcher& addFallCatcher(engine::Scene& scene);

}  // namespace content
