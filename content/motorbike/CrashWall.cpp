#include "content/motorbike/CrashWall.h"

#include "content/motorbike/MotoTrack.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {
constexpr float kWallZ = 150;        // m along the road from the parking spots
constexpr Vec3 kWallSize{60, 3, 1};  // m: across the road and both verges
}  // namespace

void buildCrashWall(Scene& s) {
  buildMotoTrack(s);
  SceneObject& wall = s.createObject("CrashWall");
  wall.transform().setPosition(Vec3(0, kWallSize.y / 2, kWallZ));
  wall.addComponent<BoxCollider>().size = kWallSize;
  SceneObject& look = s.createObject("CrashWallLook", &wall.transform());
  look.transform().setLocalScale(kWallSize);
  look.addComponent<MeshRenderer>(Mesh::box(Vec3(1)), Material::make(Color(0.55f, 0.55f, 0.58f), "CrashWallConcrete"))
      .setStatic(true);
}

}  // namespace content
