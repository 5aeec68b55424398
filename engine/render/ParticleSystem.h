#pragma once
// Camera-facing particles emitted from the object: dust, exhaust flame, smoke, muzzle flash,
// impact sparks. Simulated every frame (headless too); drawn as soft round sprites.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class SimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere };
enum class ParticleBlend { Alpha, Additive };

struct Particle {
  Vec3 position{0};  // in the simulation space
  Vec3 velocity{0};
  float age = 0, lifetime = 1;
  float size = 1;
  Color color = Color::white();
};

class ParticleSystem : public Behaviour {
 public:
  // Emission.
  bool emitting = true;     // emission on/off; live particles finish either way
  float rateOverTime = 10;  // particles per second while emitting
  int burstCount = 0;       // particles emitted at once when the system plays
  bool looping = true;
  float duration = 5;  // seconds of emission when not looping
  bool playOnAwake = true;
  int maxParticles = 1000;
  // Each particle at birth.
  Color startColor = Color::white();
  float startLifetime = 5;    // seconds
  float startSpeed = 5;       // metres per second along the shape's direction
  float startSize = 1;        // metres
  float gravityModifier = 0;  // × 9.81 m/s² downward
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Over its life: size and colour move from the start values toward these factors.
  float endSizeFactor = 1;
  Color endColorFactor{1, 1, 1, 0};  // fades out by default
  // Shape: a cone around the object's forward axis, or a sphere.
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;     // cone half angle, degrees
  float shapeRadius = 0.1f;  // metres
  ParticleBlend blend = ParticleBlend::Alpha;
  // Optional; its "_TintColor" (or base colour) multiplies the particles' colour.
  std::shared_ptr<Material> material;
  uint32_t randomSeed = 1;

  void Play();
  void Stop();
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return live_.playing; }
  int particleCount() const { return static_cast<int>(live_.particles.size()); }
  const std::vector<Particle>& particles() const { return live_.particles; }
  // Advances the simulation (the render world calls this each frame).
  void simulate(float dt);
  // Where a particle is in world space now.
  Vec3 worldPosition(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void describe(Describer<ParticleSystem>& d);

 private:
  float random01();
  void spawn();

  // The running simulation. A copy of the system (a template instantiated) starts afresh,
  // keeping only the settings.
  struct Live {
    std::vector<Particle> particles;
    bool playing = false;
    float time = 0;       // seconds since it started playing
    float emitCarry = 0;  // fraction of a particle owed to the next frame
    uint32_t rng = 0;
    Live() = default;
    Live(const Live&) {}
    Live& operator=(const Live&) { return *this; }
  };
  Live live_;
};

}  // namespace engine
