// A grounded wheel's dust and surface sound, chosen by the tag of the collider under it.

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kDustName = "WheelParticle";
constexpr float kSkidClipSlip = 0.5f;    // sideways slip that picks the braking clip
constexpr float kSkidEffectSlip = 0.6f;  // sideways slip that counts as sliding for the effects
constexpr float kMovingSpeed = 1;        // speed units
constexpr float kDustSpeed = 5;          // speed units, exclusive
constexpr float kDustVolume = 0.5f;
constexpr float kSkidFullVolumeSpeed = 60;  // speed units at full skid volume
constexpr float kRevvingRPM = 50;           // against the brake at a standstill
constexpr float kFadeRate = 10;             // per second
constexpr int kRear = 1;
constexpr float kSoundMinDistance = 3;  // m at full volume

}  // namespace

void BikeControl::surfaceEffects(int index, WheelComponent& w, const WheelHit& hit) {
  SceneObject* prefab = bikeParticles.brakeParticlePrefab.get();
  if (!prefab) return;
  const float dt = Time::deltaTime();
  const bool rear = index == kRear;

  Handle<SceneObject>& slot = Particle[static_cast<size_t>(index)];
  if (!slot) {
    SceneObject& dust = scene().instantiate(*prefab, w.wheel->position(), identityQuat(), &transform());
    dust.setName(kDustName);
    // The template stays switched off on the bike; its copies are the live ones.
    dust.setActive(true);
    AudioSource& sound = dust.addComponent<AudioSource>();
    sound.loop = true;  // rolling and skid clips are loops
    sound.playOnAwake = false;
    sound.minDistance = kSoundMinDistance;
    slot = &dust;
  }
  ParticleSystem& ps = *slot->getComponent<ParticleSystem>();
  AudioSource& src = *slot->getComponent<AudioSource>();
  const float slipSideways = std::fabs(hit.sidewaysSlip);

  // The last entry that matches the surface decides the dust and its colour.
  bool dusty = false;
  const std::string& surfaceTag = hit.collider ? hit.collider->tag() : std::string();
  for (const HitGround& e : bikeSetting.hitGround) {
    if (e.tag != surfaceTag) continue;
    dusty = e.grounded;
    if ((brake || slipSideways > kSkidClipSlip) && speed > kMovingSpeed)
      src.clip = e.brakeSound;
    else if (src.clip != e.groundSound && !src.isPlaying())
      src.clip = e.groundSound;
    ps.startColor = e.brakeColor;
  }

  if (dusty && speed > kDustSpeed && !brake) {
    ps.emitting = true;
    src.volume = kDustVolume;
    if (!src.isPlaying()) src.play();
  } else if ((brake || slipSideways > kSkidEffectSlip) && speed > kMovingSpeed) {
    // The front wheel only smokes when the throttle is reversed.
    if (accel < 0 || rear) {
      if (!src.isPlaying()) src.play();
      ps.emitting = true;
      src.volume = clamp01(speed / kSkidFullVolumeSpeed);
    }
  } else if (brake && motorRPM > kRevvingRPM) {
    if (SceneObject* rearDust = Particle[kRear].get())
      if (auto* rearPs = rearDust->getComponent<ParticleSystem>()) rearPs->emitting = true;
  } else {
    ps.emitting = false;
    src.volume = blendToward(src.volume, 0, clamp01(dt * kFadeRate));
  }
}

}  // namespace game
