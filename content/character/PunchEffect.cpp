/*
 * Describes a punch impact as a prefab that needs no further call once instantiated: the root
 * carries the sparks and the thud, a child carries the dust. Both particle systems share one burst
 * setup and differ in their numbers, fade and blending.
 */
#include "content/character/PunchEffect.h"

#include "content/sounds/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace content {

using namespace engine;

namespace {

// One burst, gone well within the second the character gives the effect.
constexpr int kSparkCount = 28;
constexpr float kSparkLifetime = 0.3f;  // s
constexpr float kSparkSpeed = 3.5f;     // m/s
constexpr float kSparkSize = 0.12f;     // m
constexpr int kDustCount = 14;
constexpr float kDustLifetime = 0.6f;  // s
constexpr float kDustSpeed = 0.8f;     // m/s
constexpr float kDustSize = 0.32f;     // m
constexpr float kThudVolume = 0.5f;
constexpr float kThudPitch = 1.7f;  // the crash thud raised to a knuckle's knock

// With a zero rate and no looping, the particles come from the single burst. World space leaves
// them where they were thrown even if the effect's object moves.
ParticleSystem& burst(SceneObject& o, int count, float lifetime, float speed, float size, Color color) {
  auto& p = o.addComponent<ParticleSystem>();
  p.looping = false;
  p.duration = lifetime;
  p.rateOverTime = 0;
  p.burstCount = count;
  p.startLifetime = lifetime;
  p.startSpeed = speed;
  p.startSize = size;
  p.startColor = color;
  p.shape = ParticleShape::Sphere;
  p.shapeRadius = 0.05f;
  p.simulationSpace = SimulationSpace::World;
  return p;
}

void buildPunchEffect(SceneObject& root) {
  root.setName(kPunchEffectName);
  auto& sparks = burst(root, kSparkCount, kSparkLifetime, kSparkSpeed, kSparkSize, Color(1, 0.85f, 0.45f, 1));
  sparks.blend = ParticleBlend::Additive;
  sparks.endSizeFactor = 0.3f;
  sparks.gravityModifier = 0.6f;
  // The dust needs its own object because the root already holds the sparks' particle system. At
  // 0.8 m/s for 0.6 s it spreads about half a metre.
  SceneObject& dust = root.scene().createObject("Dust", &root.transform());
  auto& puff = burst(dust, kDustCount, kDustLifetime, kDustSpeed, kDustSize, Color(0.78f, 0.74f, 0.66f, 0.8f));
  puff.endSizeFactor = 2.5f;

  auto& thud = root.addComponent<AudioSource>();
  thud.clip = sounds::crashThud();
  thud.volume = kThudVolume;
  thud.pitch = kThudPitch;
  // Starts the sound with the effect, as nothing here calls play.
  thud.playOnAwake = true;
}

}  // namespace

Prefab punchEffectPrefab() { return Prefab{kPunchEffectName, buildPunchEffect}; }

}  // namespace content
