#pragma once
// The scene's render state: its cameras, lights, renderers and particle systems, its sky, fog
// and shadow settings, and debug lines. It exists headless too (particles simulate, nothing
// draws); the GL renderer draws the active scene's world.

#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

struct RenderSettings {
  Color skyTop{0.25f, 0.45f, 0.80f, 1};
  Color skyHorizon{0.72f, 0.82f, 0.93f, 1};
  Color groundColor{0.35f, 0.33f, 0.30f, 1};  // below the horizon, and the ambient from below
  Color ambientSky{0.42f, 0.48f, 0.58f, 1};   // ambient light from above
  bool fog = true;
  Color fogColor{0.72f, 0.82f, 0.93f, 1};
  float fogDensity = 0.004f;    // exponential squared, per metre
  float shadowDistance = 60;    // metres from the camera that receive the sun's shadow
  int shadowResolution = 1024;  // texels square; 2048 is sharper and costs about a third of a frame more
  float shadowStrength = 0.8f;  // 0 no shadow, 1 black
  static void describe(Describer<RenderSettings>& d);
};

struct DebugLine {
  Vec3 from{0}, to{0};
  Color color = Color::white();
  double until = 0;  // game time after which it goes (it is drawn in at least one frame)
};

class RenderWorld : public FrameSystem {
 public:
  explicit RenderWorld(Scene& scene) : scene_(scene) {}
  static RenderWorld& of(Scene& scene) { return scene.system<RenderWorld>(); }

  RenderSettings settings;

  void add(Camera* c);
  void remove(Camera* c);
  void add(Light* l);
  void remove(Light* l);
  void add(MeshRenderer* r);
  void remove(MeshRenderer* r);
  void add(ParticleSystem* p);
  void remove(ParticleSystem* p);
  // Each list is in creation order of the components.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  // Grows whenever the set of static renderers changes.
  uint64_t staticRevision() const { return staticRevision_; }
  void staticChanged() { ++staticRevision_; }

  void drawLine(Vec3 from, Vec3 to, Color color, float duration = 0);
  const std::vector<DebugLine>& lines() const { return lines_; }

  // Simulates particles.
  void animate(float dt) override;
  // Retires debug lines whose time is up, once they were drawn.
  void present() override;
  Scene& scene() const { return scene_; }

 private:
  Scene& scene_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  std::vector<DebugLine> lines_;
  uint64_t staticRevision_ = 0;
};

// Debug lines in the active scene, for a frame or a duration in game seconds.
struct Debug {
  static void drawLine(Vec3 from, Vec3 to, Color color = Color::white(), float duration = 0);
  static void drawRay(Vec3 from, Vec3 direction, Color color = Color::white(), float duration = 0);
};

}  // namespace engine
