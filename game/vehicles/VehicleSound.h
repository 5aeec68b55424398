#pragma once
// The engine and tyre sounds of a kit vehicle: while it is driven, three engine loops cross-fade
// and rise in pitch with its revs, and the tyres roll and skid with the sounds of the ground
// under them; a vehicle switched off is silent.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class Vehicle;

class VehicleSound : public engine::Behaviour {
 public:
  // Tyre sounds of one kind of ground, by the ground object's tag.
  struct SurfaceSound {
    std::string Tag;
    std::shared_ptr<engine::AudioClip> Roll;  // loop
    std::shared_ptr<engine::AudioClip> Skid;  // loop
    static void describe(engine::Describer<SurfaceSound>& d);
  };

  // --- designer settings ---
  engine::Handle<Vehicle> vehicle;  // the vehicle on this object when empty at set-up
  // Engine loops mixed by revs.
  engine::Handle<engine::AudioSource> IdleEngine;
  engine::Handle<engine::AudioSource> LowEngine;
  engine::Handle<engine::AudioSource> HighEngine;
  engine::Handle<engine::AudioSource> TyreRoll;
  engine::Handle<engine::AudioSource> TyreSkid;
  std::vector<SurfaceSound> Surfaces;  // the first entry also serves untagged and unknown ground
  float RevSpeed = 30;                 // m/s at which the engine reaches its highest revs
  float RevRate = 3;                   // per second, revs ease toward their target
  float LowPitch = 0.7f;               // engine pitch at idle
  float HighPitch = 1.5f;              // engine pitch at the highest revs
  float RollSpeed = 20;                // m/s at which the tyres roll at full volume
  float SkidSlip = 0.35f;              // slip (forward or sideways) where a skid starts to sound

  // --- run-time state ---
  float Revs = 0;         // 0 idle .. 1 highest
  float Slip = 0;         // largest tyre slip this frame
  std::string GroundTag;  // the tag of the ground under the tyres, empty in the air

  void Start() override;
  void Update() override;

  static void describe(engine::Describer<VehicleSound>& d);

 private:
  void silence();
  const SurfaceSound* surfaceOf(const std::string& tag) const;
};

}  // namespace game
