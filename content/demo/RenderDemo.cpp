/*
 * Fills a scene by hand with things for the renderer to draw: static scenery, moving and
 * transparent shapes, emissive materials, several kinds of light and three particle effects. The
 * local shape helper makes the mesh objects from a few shared meshes and materials. Two small
 * behaviours then bring the scene to life: DemoSpinner turns objects and blinks a light, and
 * DemoOrbit sets the camera's pose from its angle, radius and height.
 */
#include "content/demo/RenderDemo.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

namespace content {

using namespace engine;

namespace {

// Circles the camera around a point; left/right (or A/D) turn it, up/down move it in and out.
class DemoOrbit : public Behaviour {
 public:
  Vec3 centre{0, 1, 0};
  float radius = 18;  // metres
  float height = 7;   // metres above the centre
  float speed = 6;    // degrees per second
  float angle = 150;  // degrees

  // Runs in the late pass and rebuilds the whole pose from the orbit's own fields, so anything
  // else written to this transform is replaced.
  void LateUpdate() override {
    // The axis adds up to 60 degrees per second either way to the steady 6, giving 66 at one end
    // and -54 at the other. Left alone, a full circle takes a minute.
    angle += (speed + Input::getAxis("Horizontal") * 60) * Time::deltaTime();
    // The lower limit of 4 m keeps the camera from passing through the centre, and from looking
    // straight down, where lookRotation would have no clear heading.
    radius = clampf(radius - Input::getAxis("Vertical") * 10 * Time::deltaTime(), 4, 60);
    float a = angle * kDeg2Rad;
    // Angle 0 lies on the +z side. The starting 150 degrees with radius 18 gives about (9, 8,
    // -15.6).
    Vec3 p = centre + Vec3(std::sin(a) * radius, height, std::cos(a) * radius);
    transform().setPosition(p);
    transform().setRotation(lookRotation(centre - p));
  }
};

// Spins its object about y, and blinks its light when it has one (an indicator).
class DemoSpinner : public Behaviour {
 public:
  float degreesPerSecond = 45;
  float blinkPeriod = 0;  // seconds; 0 does not blink

  void Update() override {
    transform().rotate(Vec3(0, degreesPerSecond * Time::deltaTime(), 0));
    if (blinkPeriod > 0)
      if (Light* l = getComponent<Light>())
        l->intensity = std::fmod(Time::time(), blinkPeriod) < blinkPeriod / 2 ? 6.0f : 0.0f;
  }
};

// Position and scale are local to the parent, and with no parent they are world values. Pass
// isStatic only for objects that stay put; moving ones are passed false.
SceneObject& shape(Scene& s, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vec3 pos,
                   bool isStatic, Vec3 scale = Vec3(1), Transform* parent = nullptr) {
  SceneObject& o = s.createObject(name, parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  r.setStatic(isStatic);
  return o;
}

}  // namespace

void buildRenderDemo(Scene& s) {
  RenderWorld::of(s).settings.fogDensity = 0.006f;

  auto ground = Material::make({0.42f, 0.55f, 0.32f, 1}, "Ground");
  ground->setTexture(Texture::checker({1, 1, 1, 1}, {0.88f, 0.9f, 0.86f, 1}, 64, 2));
  auto road = Material::make({0.25f, 0.25f, 0.27f, 1}, "Road");
  auto concrete = Material::make({0.75f, 0.72f, 0.68f, 1}, "Concrete");
  auto brick = Material::make({0.62f, 0.30f, 0.22f, 1}, "Brick");
  auto red = Material::make({0.85f, 0.12f, 0.10f, 1}, "Red");
  auto blue = Material::make({0.15f, 0.35f, 0.85f, 1}, "Blue");
  auto yellow = Material::make({0.95f, 0.78f, 0.15f, 1}, "Yellow");
  auto chrome = Material::make({0.8f, 0.82f, 0.85f, 1}, "Chrome");
  auto glass = Material::make({0.5f, 0.8f, 1.0f, 0.35f}, "Glass");
  auto lamp = Material::make({1, 0.9f, 0.7f, 1}, "Lamp");
  // Emission makes the surface itself look bright; the light falling on its surroundings comes
  // from a separate Light component.
  lamp->setEmission({1, 0.85f, 0.6f, 1});
  auto brakeLamp = Material::make({0.6f, 0.05f, 0.05f, 1}, "BrakeLamp");
  brakeLamp->setEmission({1, 0.1f, 0.05f, 1});

  // Unit-sized meshes shared by many objects, so the scale passed to shape reads directly as a
  // size in metres.
  auto box = Mesh::box();
  auto sphere = Mesh::sphere(0.5f);
  auto cylinder = Mesh::cylinder(0.5f, 1);

  // Ground, road and rolling hills at the edge.
  shape(s, "Ground", Mesh::plane({200, 200}, 20, 20), ground, {0, 0, 0}, true);
  // The 4 cm slab is centred at 0.02, so its top lies above the ground plane and the two surfaces
  // do not flicker against each other.
  shape(s, "Road", Mesh::box({6, 0.04f, 160}), road, {0, 0.02f, 0}, true);
  const int n = 48;
  std::vector<float> heights(n * n);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x)
      heights[static_cast<size_t>(z * n + x)] =
          6 * std::sin(x * 0.25f) * std::sin(z * 0.21f) + 4 - 0.02f * (x - 24) * (x - 24);
  shape(s, "Hills", Mesh::terrain(heights, n, n, 2.5f), ground, {-60, -1.5f, 40}, true);

  // Scenery: buildings and crates along the road.
  for (int i = 0; i < 8; ++i) {
    float z = -35 + i * 10.0f;
    // The remainder varies the heights without random numbers: 3, 5, 7, 4, 6, then again from 3.
    // Placing the centre at h / 2 keeps every base on the ground.
    float h = 3 + static_cast<float>((i * 7) % 5);
    shape(s, "Building", box, i % 2 ? brick : concrete, {-14, h / 2, z}, true, {6, h, 7});
    shape(s, "Crate", box, yellow, {5, 0.5f, z + 3}, true, {1, 1, 1});
  }
  for (int i = 0; i < 6; ++i) shape(s, "Pillar", cylinder, concrete, {9, 1.5f, -20 + i * 8.0f}, true, {0.8f, 3, 0.8f});

  // Moving, coloured things (instanced, not batched).
  SceneObject& spinner = shape(s, "Spinner", box, red, {2.5f, 1.2f, 0}, false, {1.4f, 1.4f, 1.4f});
  spinner.addComponent<DemoSpinner>();
  shape(s, "Ball", sphere, blue, {-2, 1, 3}, false, {2, 2, 2});
  shape(s, "Capsule", Mesh::capsule(0.5f, 2), chrome, {-3.5f, 1, -2}, false);
  shape(s, "Glass", box, glass, {0.5f, 1, 5}, false, {2, 2, 0.2f});

  // A street lamp (point light), a bike's brake light (intensity 8, range 2), an indicator.
  shape(s, "LampPost", cylinder, chrome, {4, 2, -6}, true, {0.15f, 4, 0.15f});
  SceneObject& bulb = shape(s, "LampBulb", sphere, lamp, {4, 4.1f, -6}, false, {0.4f, 0.4f, 0.4f});
  Light& lampLight = bulb.addComponent<Light>();
  lampLight.color = {1, 0.8f, 0.55f, 1};
  lampLight.intensity = 3;
  lampLight.range = 9;
  SceneObject& tail = shape(s, "BrakeLight", box, brakeLamp, {-1, 0.8f, -4}, false, {0.25f, 0.12f, 0.05f});
  Light& brake = tail.addComponent<Light>();
  brake.color = {1, 0.05f, 0.02f, 1};
  brake.intensity = 8;
  brake.range = 2;
  SceneObject& ind = s.createObject("Indicator");
  ind.transform().setPosition({-1.6f, 0.8f, -4});
  Light& indLight = ind.addComponent<Light>();
  indLight.color = {1, 0.55f, 0.05f, 1};
  indLight.range = 1.5f;
  // No intensity is set on this light because the spinner writes it each frame. The object turns
  // as well, which does not show on a light without a mesh.
  ind.addComponent<DemoSpinner>().blinkPeriod = 0.8f;
  SceneObject& spot = s.createObject("Spot");
  spot.transform().setPosition({-6, 5, 6});
  spot.transform().setRotation(lookRotation(Vec3(0.5f, -1, -0.3f)));
  Light& spotLight = spot.addComponent<Light>();
  spotLight.type = LightType::Spot;
  spotLight.color = {0.4f, 0.7f, 1, 1};
  spotLight.intensity = 4;
  spotLight.range = 12;
  spotLight.spotAngle = 50;

  // The sun.
  SceneObject& sun = s.createObject("Sun");
  sun.transform().setRotation(euler(50, -35, 0));
  Light& sunLight = sun.addComponent<Light>();
  sunLight.type = LightType::Directional;
  sunLight.color = {1, 0.95f, 0.85f, 1};
  sunLight.intensity = 1.1f;

  // Exhaust smoke, a flame, sparks and dust.
  SceneObject& smoke = s.createObject("Smoke");
  smoke.transform().setPosition({3, 0.3f, 6});
  // Turns the emitter's forward axis upwards, so the smoke rises.
  smoke.transform().setRotation(lookRotation(axis::up));
  auto& sm = smoke.addComponent<ParticleSystem>();
  sm.startColor = {0.55f, 0.55f, 0.58f, 0.5f};
  sm.startSpeed = 1.5f;
  sm.startLifetime = 3;
  sm.startSize = 0.6f;
  sm.endSizeFactor = 3;
  // 14 puffs a second living 3 s keep about 42 alive, each growing to three times its first size.
  sm.rateOverTime = 14;
  sm.simulationSpace = SimulationSpace::World;
  SceneObject& flame = s.createObject("Flame");
  flame.transform().setPosition({-1, 0.8f, -4.1f});
  flame.transform().setRotation(lookRotation(-axis::forward));
  auto& fl = flame.addComponent<ParticleSystem>();
  fl.startColor = {1, 0.5f, 0.15f, 1};
  // Additive blending adds the flame's colour to what is behind it, so overlapping particles
  // brighten.
  fl.blend = ParticleBlend::Additive;
  fl.startSpeed = 3;
  fl.startLifetime = 0.25f;
  fl.startSize = 0.3f;
  fl.endSizeFactor = 0.3f;
  fl.rateOverTime = 80;
  fl.shapeAngle = 8;
  SceneObject& sparks = s.createObject("Sparks");
  sparks.transform().setPosition({6, 0.2f, 2});
  sparks.transform().setRotation(lookRotation(axis::up));
  auto& sp = sparks.addComponent<ParticleSystem>();
  sp.startColor = {1, 0.85f, 0.4f, 1};
  sp.blend = ParticleBlend::Additive;
  sp.startSpeed = 6;
  sp.startLifetime = 0.8f;
  sp.startSize = 0.08f;
  sp.gravityModifier = 1;
  sp.shapeAngle = 35;
  sp.rateOverTime = 60;
  // In world space, sparks already in the air would not follow the emitter if it moved.
  sp.simulationSpace = SimulationSpace::World;

  SceneObject& cam = s.createObject("Main Camera");
  cam.addComponent<Camera>();
  cam.addComponent<DemoOrbit>();
  // Holds until the orbit's first LateUpdate. The direction below runs from here to the orbit's
  // centre at (0, 1, 0).
  cam.transform().setPosition({0, 8, -18});
  cam.transform().setRotation(lookRotation(Vec3(0, -7, 18)));
}

}  // namespace content
