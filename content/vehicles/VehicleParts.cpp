/*
 * Builds vehicle parts as child objects: child() makes the object and sets its local pose, and the
 * other builders add a mesh, a wheel collider, a light, a trigger or audio sources to it. Boxes
 * and cylinders each share one unit mesh and take their size from the object's scale. Bodies of
 * other shapes are written as triangles into a Geometry, which meshOf then copies into a Mesh.
 */
#include "content/vehicles/VehicleParts.h"

#include <algorithm>

#include "content/prefabs/Palette.h"
#include "content/sounds/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleSound.h"

namespace content::kit {

using namespace engine;

namespace {

constexpr const char* kVehicleLayer = "Vehicle";
constexpr const char* kZoneTag = "VehicleArea";
constexpr float kSoundMinDistance = 4;  // m of full volume around the vehicle

const std::shared_ptr<Mesh>& unitBox() {
  static const std::shared_ptr<Mesh> m = Mesh::box(Vec3(1));
  return m;
}
// Radius 0.5 makes the diameter 1, so rod can scale by twice the radius: for a radius of 0.3 the
// scale is 0.6, and 0.5 * 0.6 gives 0.3 back.
const std::shared_ptr<Mesh>& unitCylinder() {
  static const std::shared_ptr<Mesh> m = Mesh::cylinder(0.5f, 1, 20);
  return m;
}

// A triangle whose front faces `outward`.
void outwardTriangle(Geometry& g, Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Color colour) {
  Vec3 n = normalized(cross(b - a, c - a));
  // Swapping two corners reverses the winding, and negating n keeps the normal in step with it, so
  // callers may pass corners in either order. With a at the origin, b = (0,0,1) and c = (0,1,0),
  // the cross product is (-1,0,0), so an outward of +x causes the swap.
  if (dot(n, outward) < 0) {
    std::swap(b, c);
    n = -n;
  }
  const uint32_t i0 = g.addVertex(a, n, Vec2(0, 0), colour);
  const uint32_t i1 = g.addVertex(b, n, Vec2(1, 0), colour);
  const uint32_t i2 = g.addVertex(c, n, Vec2(1, 1), colour);
  g.addTriangle(i0, i1, i2);
}

}  // namespace

SceneObject& child(SceneObject& parent, const std::string& name, Vec3 localPos, Quat localRot) {
  SceneObject& o = parent.scene().createObject(name, &parent.transform());
  o.transform().setLocalPosition(localPos);
  o.transform().setLocalRotation(localRot);
  return o;
}

SceneObject& block(SceneObject& parent, const std::string& name, Vec3 localPos, Vec3 size,
                   std::shared_ptr<Material> material, Quat localRot) {
  SceneObject& o = child(parent, name, localPos, localRot);
  // The scale also stretches anything parented to this object, which is why wheels and lamps hang
  // their parts from a plain unscaled child instead.
  o.transform().setLocalScale(size);
  o.addComponent<MeshRenderer>(unitBox(), std::move(material));
  return o;
}

SceneObject& rod(SceneObject& parent, const std::string& name, Vec3 localPos, float radius, float length, int axis,
                 std::shared_ptr<Material> material, Quat localRot) {
  // The unit cylinder runs along y.
  const Quat along = axis == 0 ? euler(0, 0, 90) : axis == 2 ? euler(90, 0, 0) : Quat(1, 0, 0, 0);
  // The turn onto the axis applies first and localRot after it. The scale below acts in the mesh's
  // own frame, so length stays on y whichever axis was chosen.
  SceneObject& o = child(parent, name, localPos, localRot * along);
  o.transform().setLocalScale(Vec3(radius * 2, length, radius * 2));
  o.addComponent<MeshRenderer>(unitCylinder(), std::move(material));
  return o;
}

void addSideProfile(Geometry& g, const std::vector<Vec2>& outline, float x0, float x1, Color colour) {
  const size_t n = outline.size();
  if (n < 3) return;
  // The average of the corners lies inside a convex outline, so the direction from it to the
  // middle of a rim face points outward. A concave outline could break that test and the fan
  // below.
  Vec2 mid(0);
  for (Vec2 p : outline) mid += p;
  mid /= static_cast<float>(n);
  const Vec3 centre((x0 + x1) * 0.5f, mid.y, mid.x);
  auto at = [](Vec2 p, float x) { return Vec3(x, p.y, p.x); };
  // The two side faces, fanned from the first point.
  for (size_t i = 1; i + 1 < n; ++i) {
    outwardTriangle(g, at(outline[0], x0), at(outline[i], x0), at(outline[i + 1], x0), Vec3(-1, 0, 0), colour);
    outwardTriangle(g, at(outline[0], x1), at(outline[i], x1), at(outline[i + 1], x1), Vec3(1, 0, 0), colour);
  }
  // The faces round the outline.
  for (size_t i = 0; i < n; ++i) {
    // The modulo joins the last point back to the first, closing the rim.
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    const Vec3 faceMid = (at(a, x0) + at(b, x1)) * 0.5f;
    const Vec3 out = faceMid - centre;
    // The two triangles share the diagonal from a at x0 to b at x1, and faceMid is the middle of
    // that diagonal.
    outwardTriangle(g, at(a, x0), at(b, x0), at(b, x1), out, colour);
    outwardTriangle(g, at(a, x0), at(b, x1), at(a, x1), out, colour);
  }
}

std::shared_ptr<Mesh> meshOf(const Geometry& g) {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = g.positions;
  mesh->normals = g.normals;
  mesh->uvs = g.uvs;
  mesh->colors = g.colors;
  mesh->indices = g.indices;
  // Called once the arrays are filled, since they are written directly.
  mesh->changed();
  return mesh;
}

WheelCollider& wheelCollider(SceneObject& root, const std::string& name, Vec3 localTop, const WheelTuning& t) {
  SceneObject& o = child(root, name, localTop);
  // The layer is set on the wheel's own child, so the root's layer is left as it was.
  o.setLayer(nameToLayer(kVehicleLayer));
  auto& w = o.addComponent<WheelCollider>();
  w.radius = t.radius;
  w.mass = t.mass;
  w.suspensionDistance = t.travel;
  w.suspensionSpring.spring = t.spring;
  w.suspensionSpring.damper = t.damper;
  w.forwardFriction.stiffness = t.forwardGrip;
  w.sidewaysFriction.stiffness = t.sidewaysGrip;
  return w;
}

SceneObject& wheelVisual(SceneObject& root, const std::string& name, float radius, float width,
                         std::shared_ptr<Material> rim) {
  const KitMaterials& m = kitMaterials();
  // The parts are centred on this object's origin with the axle along x, so posing this one object
  // moves and spins them together.
  SceneObject& w = child(root, name, Vec3(0));
  rod(w, "Tyre", Vec3(0), radius, width, 0, m.rubber);
  // Each layer is wider than the one it must show through: a 0.2 m tyre gets a 0.21 m rim and 0.22
  // m spokes. The spokes reach 0.575 of the radius, inside the rim's 0.62.
  rod(w, "Rim", Vec3(0), radius * 0.62f, width * 1.05f, 0, rim);
  // Spokes show the wheel turning.
  block(w, "SpokeA", Vec3(0), Vec3(width * 1.1f, radius * 1.15f, radius * 0.16f), m.metal);
  block(w, "SpokeB", Vec3(0), Vec3(width * 1.1f, radius * 0.16f, radius * 1.15f), m.metal);
  return w;
}

SceneObject& lamp(SceneObject& parent, const std::string& name, Vec3 localPos, Vec3 faceSize, Color colour,
                  float intensity, float range, bool spot) {
  SceneObject& o = child(parent, name, localPos);
  // A new material for each lamp, because the emission set on it would otherwise make every part
  // sharing that material glow.
  auto glow = Material::make(colour, name + "Glow");
  glow->setEmission(colour);
  block(o, "Face", Vec3(0), faceSize, glow);
  // A spot is moved toward +z and a point light toward -z, off the middle of the face.
  SceneObject& bulb = child(o, "Light", Vec3(0, 0, spot ? 0.1f : -0.1f));
  auto& light = bulb.addComponent<Light>();
  light.type = spot ? LightType::Spot : LightType::Point;
  light.color = colour;
  light.intensity = intensity;
  light.range = range;
  if (spot) light.spotAngle = 70;
  light.haloSize = std::max(faceSize.x, faceSize.y) * 1.5f;
  // Lamps start switched off. Deactivating the parent hides the face and the light together, so a
  // switch has just one object to toggle.
  o.setActive(false);
  return o;
}

void addEntryZone(SceneObject& root, Vec3 centre, Vec3 size) {
  SceneObject& zone = child(root, "VehicleArea", centre);
  zone.setTag(kZoneTag);
  // The zone gets its own layer and tag, apart from the root's, and moves with the vehicle as its
  // child.
  zone.setLayer(Layers::kIgnoreRaycast);
  auto& box = zone.addComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = size;
}

void addVehicleSounds(SceneObject& root, Vec3 localPos, const EngineVoice& voice) {
  SceneObject& set = child(root, "Sounds", localPos);
  // Makes one looping source on its own child. It does not start by itself, so it stays silent
  // until something plays it.
  auto source = [&](const char* name, std::shared_ptr<AudioClip> clip) -> AudioSource& {
    SceneObject& o = child(set, name, Vec3(0));
    auto& s = o.addComponent<AudioSource>();
    s.clip = std::move(clip);
    s.loop = true;
    s.playOnAwake = false;
    s.minDistance = kSoundMinDistance;
    return s;
  };
  // The mixer sits on the root, while its five sources sit under the "Sounds" child at localPos.
  auto& sound = root.addComponent<game::VehicleSound>();
  sound.IdleEngine = &source("IdleEngine", sounds::engineIdle());
  sound.LowEngine = &source("LowEngine", sounds::engineLow());
  sound.HighEngine = &source("HighEngine", sounds::engineHigh());
  sound.TyreRoll = &source("TyreRoll", sounds::tyreRoll(Surface::Asphalt));
  sound.TyreSkid = &source("TyreSkid", sounds::tyreSkid(Surface::Asphalt));
  sound.RevSpeed = voice.revSpeed;
  sound.LowPitch = voice.lowPitch;
  sound.HighPitch = voice.highPitch;
  // The Hub's grounds; the first also serves anything untagged.
  const std::pair<const std::string*, Surface> grounds[] = {
      {&surface::kStreet, Surface::Asphalt}, {&surface::kConcrete, Surface::Concrete},
      {&surface::kLoop, Surface::Wood},      {&surface::kWood, Surface::Wood},
      {&surface::kDirt, Surface::Dirt},      {&surface::kGrass, Surface::Grass},
  };
  // Each tag gets a roll and a skid clip. Keep the street entry first, as its place in the list
  // makes it the fallback.
  for (auto& [tag, kind] : grounds) sound.Surfaces.push_back({*tag, sounds::tyreRoll(kind), sounds::tyreSkid(kind)});
}

// Built on the first call and then shared, so editing one of these materials changes every part
// that uses it.
const KitMaterials& kitMaterials() {
  static const KitMaterials m = [] {
    KitMaterials k;
    k.bodyPaint = Material::make(Color::white(), "KitBody");
    k.rubber = Material::make(Color(0.05f, 0.05f, 0.06f), "KitRubber");
    k.metal = Material::make(Color(0.32f, 0.33f, 0.35f), "KitMetal");
    k.chrome = Material::make(Color(0.78f, 0.79f, 0.81f), "KitChrome");
    k.plastic = Material::make(Color(0.12f, 0.12f, 0.13f), "KitPlastic");
    k.seat = Material::make(Color(0.16f, 0.12f, 0.10f), "KitSeat");
    k.glass = Material::make(Color(0.55f, 0.68f, 0.78f, 0.32f), "KitGlass");
    k.lampOff = Material::make(Color(0.85f, 0.85f, 0.78f), "KitLampOff");
    k.redLens = Material::make(Color(0.45f, 0.05f, 0.04f), "KitRedLens");
    return k;
  }();
  return m;
}

}  // namespace content::kit
