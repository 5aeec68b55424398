/*
 * Builds the motorbike track first, then closes the road with three boxes of one shared mesh and
 * material: a piece left of the doorway, one right of it and a lintel above.
 */
#include "content/cameras/CameraWall.h"

#include "content/motorbike/MotoTrack.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {

constexpr float kWallZ = 25;          // m along the road
constexpr float kWallHalfWidth = 40;  // m each side of the road's centre
constexpr float kWallHeight = 5;      // m
constexpr float kWallThickness = 0.5f;
constexpr float kDoorX = -6;         // m: in line with Moto1's parking spot
constexpr float kDoorWidth = 3;      // m
constexpr float kDoorHeight = 1.8f;  // m: the bike passes, the chase camera's line does not

// Collider and renderer sit on separate objects: only the child is scaled, stretching the
// one-metre mesh to size, while the collider's object keeps its scale and takes the size in metres
// directly.
void wallBlock(Scene& s, Vec3 centre, Vec3 size, const std::shared_ptr<Mesh>& mesh,
               const std::shared_ptr<Material>& mat) {
  SceneObject& o = s.createObject("Wall");
  o.transform().setPosition(centre);
  o.addComponent<BoxCollider>().size = size;
  SceneObject& look = s.createObject("WallLook", &o.transform());
  look.transform().setLocalScale(size);
  look.addComponent<MeshRenderer>(mesh, mat).setStatic(true);
}

}  // namespace

void buildCameraWall(Scene& s) {
  buildMotoTrack(s);
  auto brick = Material::make(Color(0.62f, 0.33f, 0.25f), "WallBrick");
  auto box = Mesh::box(Vec3(1));
  // The doorway runs from x = -7.5 to -4.5, leaving 32.5 m of wall on the left and 44.5 m on the
  // right.
  const float doorLeft = kDoorX - kDoorWidth / 2, doorRight = kDoorX + kDoorWidth / 2;
  const float leftWidth = doorLeft + kWallHalfWidth, rightWidth = kWallHalfWidth - doorRight;
  wallBlock(s, Vec3(-kWallHalfWidth + leftWidth / 2, kWallHeight / 2, kWallZ),
            Vec3(leftWidth, kWallHeight, kWallThickness), box, brick);
  wallBlock(s, Vec3(kWallHalfWidth - rightWidth / 2, kWallHeight / 2, kWallZ),
            Vec3(rightWidth, kWallHeight, kWallThickness), box, brick);
  // With these heights the lintel is 3.2 m tall and centred 3.4 m up, so it ends flush with the
  // wall's top.
  const float lintel = kWallHeight - kDoorHeight;
  wallBlock(s, Vec3(kDoorX, kDoorHeight + lintel / 2, kWallZ), Vec3(kDoorWidth, lintel, kWallThickness), box, brick);
}

}  // namespace content
