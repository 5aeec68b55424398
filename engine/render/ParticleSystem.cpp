/*
 * Spawns, ages and moves particles on the CPU, with the running state kept in live_. Each
 * simulate() step first advances the existing particles, then emits new ones while playing.
 * Spawning draws from a private random stream, so the order of the random01() calls is part of the
 * result. Positions are in world or local space depending on simulationSpace, and worldPosition()
 * hides the difference.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;  // m/s²
}

float ParticleSystem::random01() {
  // xorshift32: each system has its own stream so runs repeat exactly.
  live_.rng ^= live_.rng << 13;
  live_.rng ^= live_.rng >> 17;
  live_.rng ^= live_.rng << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(live_.rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
  // Xorshift never leaves a state of zero, so seed 0 is replaced by a constant. Seeding comes
  // before Play(), whose burst already draws numbers.
  live_.rng = randomSeed ? randomSeed * 2654435761u : 0x9e3779b9u;
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { RenderWorld::of(scene()).add(this); }
void ParticleSystem::OnDisable() { RenderWorld::of(scene()).remove(this); }

// Calling it while playing keeps the clock but emits the burst again.
void ParticleSystem::Play() {
  if (!live_.playing) live_.time = 0;
  live_.playing = true;
  if (burstCount > 0) Emit(burstCount);
}

// Particles already in flight live out their time; Clear() removes them but leaves the system
// playing.
void ParticleSystem::Stop() { live_.playing = false; }
void ParticleSystem::Clear() { live_.particles.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
  // At the limit new particles are dropped rather than replacing old ones.
  if (static_cast<int>(live_.particles.size()) >= maxParticles) return;
  Particle p;
  // Direction and start point in the object's local frame.
  Vec3 dir, at;
  if (shape == ParticleShape::Sphere) {
    // A uniform height z with a uniform angle spreads directions evenly over the sphere; two
    // uniform angles would crowd the poles.
    float z = random01() * 2 - 1, a = random01() * 2 * kPi;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    dir = Vec3(r * std::cos(a), r * std::sin(a), z);
    at = dir * shapeRadius * random01();
  } else {
    // shapeAngle is measured from the local +z axis to the cone's side: 60 degrees gives cosMax
    // 0.5, so z runs from 0.5 to 1.
    float cosMax = std::cos(clampf(shapeAngle, 0, 180) * kDeg2Rad);
    float z = 1 - random01() * (1 - cosMax), a = random01() * 2 * kPi;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    dir = Vec3(r * std::cos(a), r * std::sin(a), z);
    // The square root spreads start points evenly over the disc instead of bunching them at its
    // centre.
    float ra = random01() * 2 * kPi, rr = shapeRadius * std::sqrt(random01());
    at = Vec3(std::cos(ra) * rr, std::sin(ra) * rr, 0);
  }
  p.velocity = dir * startSpeed;
  p.position = at;
  // Converted once at birth, so world-space particles don't follow the object afterwards. The
  // velocity is rotated but not scaled.
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.transformPoint(at);
    p.velocity = t.rotation() * p.velocity;
  }
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  p.color = startColor;
  live_.particles.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  // Age and move the live particles; gravity pulls down in world space.
  Vec3 g(0, -kGravity * gravityModifier, 0);
  // Local particles turn with the object, so world down is rotated into its frame.
  if (simulationSpace == SimulationSpace::Local) g = inverse(transform().rotation()) * g;
  for (Particle& p : live_.particles) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  live_.particles.erase(std::remove_if(live_.particles.begin(), live_.particles.end(),
                                       [](const Particle& p) { return p.age >= p.lifetime; }),
                        live_.particles.end());

  // Comes after the ageing above, so particles keep moving and expiring once the system has
  // stopped.
  if (!live_.playing) return;
  live_.time += dt;
  if (!looping && live_.time >= duration) {
    live_.playing = false;
    return;
  }
  if (emitting && rateOverTime > 0) {
    // Carries the fraction over between steps: rate 10 at dt 0.016 adds 0.16, so the seventh step
    // reaches 1.12, emits one and keeps 0.12.
    live_.emitCarry += rateOverTime * dt;
    int n = static_cast<int>(live_.emitCarry);
    live_.emitCarry -= static_cast<float>(n);
    Emit(n);
  }
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::describe(Describer<ParticleSystem>& d) {
  d.field("emitting", &ParticleSystem::emitting);
  d.field("rateOverTime", &ParticleSystem::rateOverTime);
  d.field("startColor", &ParticleSystem::startColor);
  d.field("startLifetime", &ParticleSystem::startLifetime);
  d.field("startSpeed", &ParticleSystem::startSpeed);
  d.field("startSize", &ParticleSystem::startSize);
  d.field("gravityModifier", &ParticleSystem::gravityModifier);
  d.field("simulationSpace", &ParticleSystem::simulationSpace);
  d.op("Play", &ParticleSystem::Play);
  d.op("Stop", &ParticleSystem::Stop);
  d.op("Clear", &ParticleSystem::Clear);
}

}  // namespace engine
