#pragma once
// A drivable car or motorcycle of the character kit (not the game's own motorbikes). It sits on a
// rigid body with wheel colliders and is driven while the player character sits at its seat and
// keeps `IsOn` true. Every frame it probes the ground, eases itself upright in the air or when
// lying on its side, reads the input facade and places its wheel meshes; every physics step it
// moves its detailed collider copy onto the body mesh, leans a motorcycle or holds a car with its
// anti-roll bar, caps its speed, steers and drives its wheels. A hard frontal impact can kill the
// driver.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class RigidBody;
class WheelCollider;
class MeshCollider;
}  // namespace engine

namespace game {

class ThirdPersonController;

class Vehicle : public engine::Behaviour {
 public:
  enum class VehicleType { Car = 0, Motorcycle = 1 };

  // --- designer settings ---
  VehicleType TypeOfVehicle = VehicleType::Car;
  engine::Handle<engine::SceneObject> SteeringWheel;  // optional, turned about its local y with the front wheels
  float MaxVelocity = 60;                             // m/s, speed cap
  float TorqueForce = 2000;                           // N m per driven wheel at full throttle
  float BreakForce = 8000;                            // N m per wheel while braking; a quarter holds it parked
  float Friction = 200;                               // N m rolling brake per wheel with no throttle
  float AntiRoll = 50000;                             // N per unit of travel difference, cars' wheels 0 and 1
  float WheelRotationVelocity = 5;                    // per second, steering ease rate
  float WheelAngleMax = 45;                           // degrees, full-lock steer angle
  float MotocycleAngleMax = 30;                       // degrees, full lean of a motorcycle
  // Motorcycle frame aligned to the ground under it; detached to the scene root at set-up.
  engine::Handle<engine::Transform> MotorcycleBodyPivot;
  engine::Handle<engine::Transform> MotorcycleRotZ;  // child of the pivot, carries the lean about its z
  // The driver's seat and the four driving IK targets the character reads.
  engine::Handle<engine::Transform> PlayerLocation;
  engine::Handle<engine::Transform> LeftHandPositionIK;
  engine::Handle<engine::Transform> RightHandPositionIK;
  engine::Handle<engine::Transform> LeftFootPositionIK;
  engine::Handle<engine::Transform> RightFootPositionIK;
  bool AirControl = false;                                 // steering and throttle also torque the body
  float InAirForce = 0;                                    // N m per unit of input (x 100), strength of those torques
  engine::LayerMask WhatIsGround = 0;                      // layers of the ground probe and the overturn box
  engine::Handle<engine::Transform> CenterOfMassPosition;  // its local position becomes the centre of mass
  // Cars: entries 0 and 1 are the steered wheels and the anti-roll pair; motorcycles: 0 is the front.
  std::vector<engine::Handle<engine::WheelCollider>> WheelColliders;
  std::vector<engine::Handle<engine::Transform>> Wheels;  // visual wheels, same order
  bool KillPlayerWhenHitsTooHard = false;
  float VelocityToKillPLayer = 30;                  // m/s forward at the impact
  bool CheckOverturned = false;                     // run the overturn check
  engine::Vec3 OverturnedCheckOfsset{0};            // m, box centre along the vehicle's right, up, forward
  engine::Vec3 OverturnedCheckScale{0};             // m, half extents of the overturn box
  bool GenerateOnStart = false;                     // build the collider copy at set-up
  engine::Handle<engine::SceneObject> VehicleMesh;  // visual body mesh the collider copy is made from

  // --- run-time state ---
  engine::Handle<ThirdPersonController> pl;                  // the player character, found at set-up
  float _horizontal = 0;                                     // steering input this frame, -1 .. 1
  float _vertical = 0;                                       // throttle input this frame, -1 .. 1 (negative reverses)
  bool _break = false;                                       // brake input this frame
  float RotZ = 0;                                            // degrees, current lean of a motorcycle
  float SmothRotZ = 0;                                       // degrees, not read
  float SmothSteeringWheel = 0;                              // degrees, eased steering-wheel angle
  float smoothYrotation = 0;                                 // degrees, not read
  engine::Handle<engine::RigidBody> rb;                      // the vehicle's body, taken at set-up
  float Speed = 0;                                           // m/s, the body's speed as the latest physics step began
  engine::RaycastHit hit;                                    // the latest ground probe's hit
  bool IsOverturned = false;                                 // being turned back upright
  bool IsOn = false;                                         // a driver sits in the vehicle (written by the character)
  bool OnFloor = false;                                      // the ground probe hit
  bool ControllRotation = false;                             // a motorcycle may lean (not on "Loop" ground)
  engine::Handle<engine::MeshCollider> MeshColliderCorrect;  // the collider copy's collider, once built
  engine::Vec3 pos{0};                                       // m, scratch for wheel poses
  engine::Quat rot{1, 0, 0, 0};                              // scratch for wheel poses

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  // The collider copy and the detached body pivot go with the vehicle.
  void OnDestroy() override;

  // Builds the invisible non-convex copy of `VehicleMesh` on layer "Vehicle Mesh Collider" at the
  // scene root; nothing when it exists already.
  void GenerateMeshColliderCorrection();
  // Puts the collider copy on the body mesh.
  void UpdateMeshColliderCorrection();

  static void describe(engine::Describer<Vehicle>& d);

 private:
  void groundProbe();
  void Overturned();
  void InputController();
  void UpdateWheelsMeshes();
  void ControllMotorcycle();
  void AntiOverturned();
  void VehicleControl();
  // Turns the vehicle's up toward world up by the blend factor t.
  void easeUpright(float t);
  // A driven vehicle whose driver died is switched off at once.
  void switchOffForDeadDriver();

  engine::Vec3 stepVelocity_{0};  // m/s, the body's velocity as the physics step starts (impacts read it)
};

}  // namespace game
