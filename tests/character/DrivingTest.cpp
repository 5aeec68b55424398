// The character's driving state with the game's kit vehicles: the entry zones, getting in and
// out, the seated frame, and the ways driving ends (getting out, the vehicle vanishing, no health).

#include <string>

#include "content/cameras/CharacterCameraRig.h"
#include "engine/animation/Animator.h"
#include "game/cameras/CamPivotController.h"
#include "game/character/pending/Weapon.h"
#include "tests/vehicles/VehicleFixture.h"

namespace vehicles_test {

namespace {

Collider& bodyColliderOf(const ThirdPersonController& c) {
  for (Collider* col : c.object().getComponents<Collider>())
    if (col != nullptr && col->center.y > 0 && dynamic_cast<CapsuleCollider*>(col) &&
        static_cast<CapsuleCollider*>(col)->radius < 0.35f)
      return *col;
  throw std::runtime_error("no body collider");
}

}  // namespace

TEST_F(VehicleFixture, TheButtonOutsideAnyZoneDoesNothing) {
  build(Vec3(-20, 0, 0));
  ThirdPersonController& p = player();
  EXPECT_FALSE(p.ToEnterVehicle);
  interact();
  frames(2);
  EXPECT_FALSE(p.IsDriving);
  EXPECT_FALSE(p.VehicleInArea);
  EXPECT_FALSE(car().IsOn);
  EXPECT_FALSE(motorcycle().IsOn);
}

TEST_F(VehicleFixture, SeatedTheCharacterIsPinnedToTheSeatAndKeepsTheCarOn) {
  build();
  ThirdPersonController& p = player();
  ASSERT_EQ(p.VehicleInArea.get(), &car());
  EXPECT_TRUE(p.ToEnterVehicle);
  EXPECT_FALSE(car().IsOn);
  interact();
  EXPECT_TRUE(p.IsDriving);
  EXPECT_FALSE(p.ToEnterVehicle);
  hold("Jump", true);
  for (int i = 0; i < 150; ++i) {
    frames(1);
    const Transform& seat = *car().PlayerLocation;
    ASSERT_LT(distance(p.transform().position(), seat.position()), 1e-4f) << i;
    ASSERT_LT(angle(p.transform().rotation(), seat.rotation()), 0.01f) << i;
    ASSERT_TRUE(car().IsOn) << i;
    ASSERT_LT(length(p.rb->velocity() - car().rb->velocity()), 1e-4f) << i;
  }
  EXPECT_GT(car().transform().position().z, 8);
  EXPECT_TRUE(bodyColliderOf(p).isTrigger);
  EXPECT_FALSE(p.rb->useGravity);
  EXPECT_FALSE(p.CanMove);
  EXPECT_TRUE(p.anim->getBool("driving"));
}

TEST_F(VehicleFixture, GettingInCancelsTheReloadAndDropsTheWeapon) {
  build();
  ThirdPersonController& p = player();
  SceneObject& gun = rt.scene().createObject("Gun", &p.transform());
  auto& weapon = gun.addComponent<game::Weapon>();
  p.Weapons.push_back(&weapon);
  p.WeaponInUse = &weapon;
  p.WeaponID = 0;
  p.IsArmed = true;
  p.IsArmedWeight = 1;
  p.IsReloading = true;
  interact();
  EXPECT_FALSE(p.IsReloading);
  frames(1);
  EXPECT_FALSE(gun.activeSelf());
  EXPECT_FALSE(p.WeaponInUse);
  EXPECT_EQ(p.WeaponID, -1);
  EXPECT_FALSE(p.IsArmed);
  EXPECT_EQ(p.IsArmedWeight, 0);
  // Still unarmed once out.
  interact();
  frames(2);
  EXPECT_FALSE(p.IsDriving);
  EXPECT_FALSE(p.IsArmed);
  EXPECT_FALSE(p.WeaponInUse);
  EXPECT_FALSE(gun.activeSelf());
}

struct ExitCase {
  const char* name;
  bool motorcycle;
  float side;  // m to the left of the vehicle's origin
};

class GettingOut : public VehicleFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(GettingOut, PutsTheCharacterUprightBesideTheVehicle) {
  const ExitCase& c = GetParam();
  const Vec3 bikeAt(-8, 0, 0);
  build(c.motorcycle ? bikeAt + Vec3(-1.3f, 0, 0) : Vec3(-2, 0, -0.5f), {}, bikeAt);
  Vehicle& v = c.motorcycle ? motorcycle() : car();
  ThirdPersonController& p = player();
  getIn();
  ASSERT_TRUE(p.IsDriving);
  // A little way along and turning, so the vehicle's pose is not the one it was parked in.
  hold("Jump", true);
  axis("Horizontal", 0.3f);
  seconds(1.5);
  hold("Jump", false);
  axis("Horizontal", 0);
  seconds(3);
  hold("Interact", true);
  frames(1);
  hold("Interact", false);
  EXPECT_FALSE(p.IsDriving);
  const Vec3 e = p.transform().eulerAngles();
  EXPECT_NEAR(deltaAngle(0, e.x), 0, 1e-3f);
  EXPECT_NEAR(deltaAngle(0, e.z), 0, 1e-3f);
  EXPECT_LT(distance(p.transform().position(), v.transform().position() - p.transform().right() * c.side), 1e-3f);
  EXPECT_GT(std::abs(deltaAngle(0, e.y)), 5);  // the car had turned: so had the seat
  // Off at once; still in the zone, so the vehicle is offered again.
  EXPECT_FALSE(v.IsOn);
  EXPECT_EQ(p.VehicleInArea.get(), &v);
  EXPECT_TRUE(p.ToEnterVehicle);
  // From the next frame its own physics are back.
  frames(1);
  EXPECT_FALSE(bodyColliderOf(p).isTrigger);
  EXPECT_TRUE(p.rb->useGravity);
  EXPECT_FALSE(p.anim->getBool("driving"));
}

INSTANTIATE_TEST_SUITE_P(Driving, GettingOut,
                         ::testing::Values(ExitCase{"OfTheCar", false, 1.2f}, ExitCase{"OfTheMotorcycle", true, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Out with the throttle still held: the empty car neither drives on nor obeys the input.
TEST_F(VehicleFixture, AnEmptyCarStaysWhereItWasLeft) {
  build();
  getIn();
  hold("Jump", true);
  seconds(1);
  hold("Jump", false);
  seconds(4);
  hold("Jump", true);
  hold("Interact", true);
  frames(1);
  hold("Interact", false);
  seconds(0.5);
  const Vec3 left = car().transform().position();
  seconds(3);
  EXPECT_LT(distance(car().transform().position(), left), 0.1f);
  EXPECT_FALSE(car().IsOn);
}

TEST_F(VehicleFixture, DrivingOutOfTheZoneKeepsTheVehicle) {
  build();
  ThirdPersonController& p = player();
  getIn();
  hold("Jump", true);
  seconds(3);
  EXPECT_GT(car().transform().position().z, 10);
  EXPECT_TRUE(p.IsDriving);
  EXPECT_EQ(p.VehicleInArea.get(), &car());
  // Past the motorcycle's zone too: still bound to the car.
  EXPECT_TRUE(car().IsOn);
  EXPECT_FALSE(motorcycle().IsOn);
}

TEST_F(VehicleFixture, AVehicleDestroyedUnderTheDriverEndsDrivingAtOnce) {
  build();
  game::CamPivotController& cam = content::addCharacterCamera(rt.scene());
  ThirdPersonController& p = player();
  getIn();
  hold("Jump", true);
  seconds(1);
  rt.scene().destroy(car().object());
  frames(1);  // gone at the end of this frame
  ASSERT_EQ(rt.scene().find(content::kKitCarName), nullptr);
  frames(1);
  EXPECT_FALSE(p.IsDriving);
  EXPECT_FALSE(p.VehicleInArea);
  EXPECT_FALSE(p.ToEnterVehicle);
  EXPECT_FALSE(bodyColliderOf(p).isTrigger);
  EXPECT_TRUE(p.rb->useGravity);
  const Vec3 e = p.transform().eulerAngles();
  EXPECT_NEAR(deltaAngle(0, e.x), 0, 1e-3f);
  EXPECT_NEAR(deltaAngle(0, e.z), 0, 1e-3f);
  // The camera follows the character again, not where the car was.
  seconds(1);
  EXPECT_LT(distance(cam.transform().position(), p.HumanoidSpine->position()), 1);
  EXPECT_TRUE(p.IsGrounded);
}

// A driver whose health runs out dies: out of the seat beside the car, which is off from then on.
TEST_F(VehicleFixture, NoHealthLeftEndsDrivingAndTheVehicleIsOff) {
  build();
  ThirdPersonController& p = player();
  getIn();
  hold("Jump", true);
  seconds(1);
  hold("Jump", false);
  hold("Next", true);
  seconds(2);
  hold("Next", false);
  ASSERT_LT(car().Speed, 0.1f);
  p.Health = 0;
  frames(1);
  EXPECT_FALSE(p.IsDriving);
  EXPECT_FALSE(car().IsOn);
  EXPECT_TRUE(p.IsDead);
  // Beside the car (the death's ragdoll takes the body from the seated pose, so only across).
  const Vec3 beside = car().transform().position() - p.transform().right() * 1.2f;
  EXPECT_LT(glm::length(Vec2(p.transform().position().x - beside.x, p.transform().position().z - beside.z)), 0.05f);
  // No getting back in, and the empty car obeys nothing.
  interact();
  hold("Jump", true);
  seconds(1);
  EXPECT_FALSE(p.IsDriving);
  EXPECT_FALSE(car().IsOn);
  EXPECT_LT(car().Speed, 0.1f);
}

}  // namespace vehicles_test
