#include "content/motorbike/MotoTrack.h"

#include <string>

#include "content/motorbike/Motorbike.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace content {

using namespace engine;

namespace {

constexpr float kRoadWidth = 16;     // m
constexpr float kRoadLength = 4000;  // m, starting 100 m behind the spots
constexpr float kVergeWidth = 200;   // m of grass each side
constexpr float kMarkSpacing = 12;   // m between centre-line dashes

constexpr float kTile = 200;  // m; the road is laid in tiles, as wheel rays miss on very long boxes

// A flat surface of tiles with one visible plane over them.
void slab(Scene& s, const char* name, const char* tag, Vec3 centre, Vec3 size, std::shared_ptr<Material> mat) {
  for (float z = -size.z / 2; z < size.z / 2; z += kTile) {
    SceneObject& tile = s.createObject(name);
    tile.setTag(tag);
    tile.transform().setPosition(centre + Vec3(0, 0, z + kTile / 2));
    auto& box = tile.addComponent<BoxCollider>();
    box.size = Vec3(size.x, 1, kTile + 1);  // overlapping, so no ray meets a seam
    box.center = Vec3(0, -0.5f, 0);
  }
  SceneObject& look = s.createObject("Surface");
  look.transform().setPosition(centre);
  look.transform().setLocalScale(Vec3(size.x, 1, size.z));
  look.addComponent<MeshRenderer>(Mesh::plane(Vec2(1), 1, 1), std::move(mat)).setStatic(true);
}

}  // namespace

void buildMotoTrack(Scene& s) {
  const float mid = kRoadLength / 2 - 100;
  auto asphalt = Material::make(Color(0.22f, 0.22f, 0.24f), "Asphalt");
  auto grass = Material::make(Color(0.3f, 0.5f, 0.25f), "Grass");
  auto paint = Material::make(Color(0.9f, 0.9f, 0.85f), "RoadPaint");
  slab(s, "Street", "street", Vec3(0, 0, mid), Vec3(kRoadWidth, 1, kRoadLength), asphalt);
  for (float side : {-1.0f, 1.0f})
    slab(s, side < 0 ? "VergeLeft" : "VergeRight", "Grass", Vec3(side * (kRoadWidth + kVergeWidth) / 2, -0.02f, mid),
         Vec3(kVergeWidth, 1, kRoadLength), grass);
  auto dash = Mesh::box(Vec3(0.15f, 0.01f, 3));
  for (float z = 10; z < 1500; z += kMarkSpacing) {
    SceneObject& d = s.createObject("Dash", nullptr);
    d.transform().setPosition(Vec3(0, 0.005f, z));
    d.addComponent<MeshRenderer>(dash, paint).setStatic(true);
  }

  SceneObject& sun = s.createObject("Sun");
  sun.transform().setRotation(euler(50, -35, 0));
  auto& light = sun.addComponent<Light>();
  light.type = LightType::Directional;
  light.intensity = 1.1f;

  // Spots in a row across the start of the road, facing along it.
  for (int i = 0; i < 5; ++i) {
    SceneObject& spot = s.createObject("ParkingSpot" + std::to_string(i + 1));
    spot.transform().setPosition(Vec3(-6.0f + 3.0f * static_cast<float>(i), 0, 0));
  }
  placeMotorbikes(s);

  SceneObject& cam = s.createObject("TrackCamera");
  cam.transform().setPosition(Vec3(9, 3.5f, -9));
  cam.transform().lookAt(Vec3(0, 0.6f, 0));
  cam.addComponent<Camera>().fieldOfView = 50;
}

}  // namespace content
