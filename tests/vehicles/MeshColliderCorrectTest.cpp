// The collider copy of a kit vehicle's body: how it is built, that it follows the body every
// physics step, and that what hangs on it (a bullet hole) moves over to the visible body mesh on
// the copy's next contact.

#include "VehicleFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/MeshColliderCorrect.h"

namespace vehicles_test {

namespace {
constexpr const char* kCopyName = "[Mesh Collider Correct]";
}

TEST_F(VehicleFixture, TheCopyIsAnInvisibleNonConvexBodyOnItsOwnLayerAtTheRoot) {
  build();
  Vehicle& v = car();
  SceneObject* copy = rt.scene().find(kCopyName);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_EQ(copy->layer(), 12);
  EXPECT_EQ(copy->transform().childCount(), 0);
  EXPECT_EQ(copy->getComponent<MeshRenderer>(), nullptr);
  auto* collider = copy->getComponent<MeshCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(v.MeshColliderCorrect.get(), collider);
  EXPECT_FALSE(collider->convex);
  const Mesh& body = *v.VehicleMesh->getComponent<MeshRenderer>()->mesh;
  ASSERT_NE(collider->mesh, nullptr);
  EXPECT_EQ(collider->mesh->triangleCount(), static_cast<int>(body.triangleCount()));
  auto* correct = copy->getComponent<game::MeshColliderCorrect>();
  ASSERT_NE(correct, nullptr);
  EXPECT_EQ(correct->Mesh.get(), v.VehicleMesh.get());
  // Built once: asking again changes nothing.
  v.GenerateMeshColliderCorrection();
  frames(1);
  EXPECT_EQ(rt.scene().findObjectsOfType<game::MeshColliderCorrect>().size(), 2u);  // the car's and the bike's

  // Driven away, the copy lies on the body after every step.
  getIn();
  hold("Jump", true);
  for (int i = 0; i < 100; ++i) {
    frames(1);
    v.UpdateMeshColliderCorrection();
    const Transform& mesh = v.VehicleMesh->transform();
    ASSERT_LT(distance(copy->transform().position(), mesh.position()), 1e-4f) << i;
    ASSERT_LT(angle(copy->transform().rotation(), mesh.rotation()), 0.01f) << i;
  }
  EXPECT_GT(v.transform().position().z, 5);
}

// An invisible copy left where a destroyed vehicle was would still stop bullets and bikes.
TEST_F(VehicleFixture, TheCopyGoesWithItsVehicle) {
  build();
  ASSERT_EQ(rt.scene().findObjectsOfType<game::MeshColliderCorrect>().size(), 2u);
  rt.scene().destroy(motorcycle().object());
  frames(2);
  EXPECT_EQ(rt.scene().find(content::kKitMotorcycleName), nullptr);
  ASSERT_EQ(rt.scene().findObjectsOfType<game::MeshColliderCorrect>().size(), 1u);
  EXPECT_EQ(rt.scene().findObjectsOfType<game::MeshColliderCorrect>().front()->Mesh.get(), car().VehicleMesh.get());
  EXPECT_EQ(rt.scene().find("BodyPivot"), nullptr);
}

TEST_F(VehicleFixture, WithoutABodyMeshTheCopyIsRefusedWithAnError) {
  build();
  SceneObject& o = rt.scene().createObject("Bare");
  auto& v = o.addComponent<Vehicle>();
  v.GenerateMeshColliderCorrection();
  EXPECT_EQ(rt.log().count("Mesh Collider Correct Generate: need a linked mesh"), 1u);
  EXPECT_FALSE(v.MeshColliderCorrect);
  frames(1);
  EXPECT_EQ(rt.scene().findObjectsOfType<game::MeshColliderCorrect>().size(), 2u);
}

TEST_F(VehicleFixture, AHoleInTheCopyGoesToTheBodyOnTheNextContact) {
  build();
  Vehicle& v = car();
  Transform& copy = v.MeshColliderCorrect->transform();
  // A hole in the roof, where a bullet would have left it.
  SceneObject& hole = rt.scene().createObject("BulletHole", &copy);
  hole.transform().setPositionAndRotation(Vec3(0.2f, 1.72f, -0.5f), euler(0, 30, 0));
  frames(20);
  EXPECT_EQ(hole.transform().parent(), &copy);  // nothing touches the copy yet

  // Something lands on the roof.
  SceneObject& box = rt.scene().createObject("Crate");
  box.transform().setPosition(Vec3(0, 2.5f, -0.6f));
  box.addComponent<BoxCollider>().size = Vec3(0.3f);
  box.addComponent<RigidBody>().mass = 5;
  seconds(1);
  ASSERT_EQ(hole.transform().parent(), &v.VehicleMesh->transform());
  EXPECT_LT(distance(hole.transform().position(), Vec3(0.2f, 1.72f, -0.5f)), 0.01f);
  auto* correct = copy.object().getComponent<game::MeshColliderCorrect>();
  ASSERT_EQ(correct->gameobjectschilds.size(), 2u);
  EXPECT_EQ(correct->gameobjectschilds[0].get(), &copy);

  // It is the body's now: it drives away with the car.
  const Vec3 onCar = v.transform().inverseTransformPoint(hole.transform().position());
  getIn();
  hold("Jump", true);
  seconds(2);
  EXPECT_GT(v.transform().position().z, 3);
  EXPECT_LT(distance(v.transform().inverseTransformPoint(hole.transform().position()), onCar), 0.01f);
}

}  // namespace vehicles_test
