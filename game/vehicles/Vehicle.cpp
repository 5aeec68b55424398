#include "game/vehicles/Vehicle.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/ThirdPersonController.h"
#include "game/input/KorvInput.h"
#include "game/vehicles/MeshColliderCorrect.h"

namespace game {

using namespace engine;
using Korv_INPUT_SYSTEM::KorvInput;

namespace {

// Ground probe length below the centre of mass, metres.
constexpr float kGroundProbeLength = 5;
// Airborne righting and overturn correction, blend factors per second toward upright.
constexpr float kAirRightingRate = 0.2f;
constexpr float kOverturnRightingRate = 0.3f;
// Roll beyond this (degrees either way) counts as lying on the side.
constexpr float kOverturnRoll = 45;
// Below this speed (m/s) a motorcycle counts as standing and does not lean.
constexpr float kMovingSpeed = 1e-5f;
// Motorcycle lean rates per second: into a turn under throttle, reversing, back to upright.
constexpr float kLeanRateThrottle = 8;
constexpr float kLeanRateReverse = 3;
constexpr float kLeanRateRelease = 6;
constexpr float kReverseLeanShare = -0.5f;  // of the full lean, mirrored
// Motorcycle body pivot: alignment rates per second to the ground normal and, in the air, to up.
constexpr float kPivotGroundRate = 5;
constexpr float kPivotAirRate = 0.8f;
constexpr float kBodyToLeanRate = 3;  // per second, the body toward the leaned frame
// A heading this short (squared, of a unit forward) lies along the pivot's up: it is kept.
constexpr float kMinHeadingSq = 1e-6f;
// Motorcycle body damping, 1/s, on the ground and in the air.
constexpr float kGroundAngularDrag = 5;
constexpr float kAirAngularDrag = 1;
// Parked: this share of the brake holds every wheel.
constexpr float kParkingBrakeShare = 0.25f;
// Steering inside this input band returns to centre this many times faster.
constexpr float kSteerBand = 0.2f;
constexpr float kSteerReturnFactor = 4;
// Air control: input scale, and the share of the yaw torque.
constexpr float kAirInputScale = 100;
constexpr float kAirYawShare = 0.25f;
constexpr const char* kLoopTag = "Loop";

constexpr const char* kNeedMeshMessage = "Mesh Collider Correct Generate: need a linked mesh";
constexpr const char* kCorrectionName = "[Mesh Collider Correct]";
constexpr int kCorrectionLayer = 12;

// The triangles of a render mesh, for a collider.
std::shared_ptr<TriangleMesh> trianglesOf(const Mesh& mesh) {
  auto out = std::make_shared<TriangleMesh>();
  out->vertices = mesh.positions;
  out->indices = mesh.indices;
  return out;
}

}  // namespace

void Vehicle::Start() {
  pl = scene().findObjectOfType<ThirdPersonController>();
  if (MeshColliderCorrect) MeshColliderCorrect->transform().setParent(nullptr, true);
  rb = getComponent<RigidBody>();
  if (rb && CenterOfMassPosition) rb->setCenterOfMass(CenterOfMassPosition->localPosition());
  if (TypeOfVehicle == VehicleType::Motorcycle && MotorcycleBodyPivot) MotorcycleBodyPivot->setParent(nullptr, true);
  if (GenerateOnStart) GenerateMeshColliderCorrection();
}

void Vehicle::OnDestroy() {
  // Left behind, the copy would be an invisible obstacle where the vehicle was.
  if (MeshColliderCorrect) scene().destroy(MeshColliderCorrect->object());
  if (TypeOfVehicle == VehicleType::Motorcycle && MotorcycleBodyPivot && !MotorcycleBodyPivot->isChildOf(transform()))
    scene().destroy(MotorcycleBodyPivot->object());
}

// --- every frame --------------------------------------------------------------------------

void Vehicle::Update() {
  switchOffForDeadDriver();
  groundProbe();
  Overturned();
  InputController();
  UpdateWheelsMeshes();
}

void Vehicle::switchOffForDeadDriver() {
  if (IsOn && pl && (pl->Health <= 0 || pl->IsDead)) IsOn = false;
}

void Vehicle::easeUpright(float t) {
  Transform& tr = transform();
  const Quat upright = fromToRotation(tr.up(), axis::up) * tr.rotation();
  tr.setRotation(lerp(tr.rotation(), upright, t));
}

void Vehicle::groundProbe() {
  if (!CenterOfMassPosition) return;
  const Transform& tr = transform();
  PhysicsWorld& physics = scene().system<PhysicsWorld>();
  if (physics.raycast(CenterOfMassPosition->position(), -tr.up(), hit, kGroundProbeLength, WhatIsGround,
                      QueryTriggers::Ignore)) {
    OnFloor = true;
    ControllRotation = !(hit.collider && hit.collider->tag() == kLoopTag);
    return;
  }
  // Any vehicle in the air, driven or not, eases upright.
  ControllRotation = true;
  easeUpright(rateFactor(kAirRightingRate, Time::deltaTime()));
  OnFloor = false;
}

void Vehicle::Overturned() {
  if (!CheckOverturned) return;
  const Transform& tr = transform();
  const float roll = deltaAngle(0, tr.eulerAngles().z);
  if (roll > kOverturnRoll || roll < -kOverturnRoll) {
    // The box only counts lying on the side, so it is only tested then: it is the dearest query.
    const Vec3 o = OverturnedCheckOfsset;
    const Vec3 centre = tr.position() + tr.up() * o.y + tr.right() * o.x + tr.forward() * o.z;
    PhysicsWorld& physics = scene().system<PhysicsWorld>();
    if (!physics.overlapBox(centre, OverturnedCheckScale, tr.rotation(), WhatIsGround, QueryTriggers::Ignore).empty())
      IsOverturned = true;
    if (IsOverturned) easeUpright(rateFactor(kOverturnRightingRate, Time::deltaTime()));
  } else {
    IsOverturned = false;
  }
}

void Vehicle::InputController() {
  _horizontal = KorvInput::GetAxis(KorvInput::MoveHorizontal);
  _vertical = KorvInput::GetAxis(KorvInput::MoveVertical);
  if (KorvInput::GetButton(KorvInput::JumpButton)) _vertical = 1;
  _break = KorvInput::GetButton(KorvInput::NextWeaponButton) || Input::getKey(Key::Space);
}

void Vehicle::UpdateWheelsMeshes() {
  const size_t n = std::min(WheelColliders.size(), Wheels.size());
  for (size_t i = 0; i < n; ++i) {
    if (!WheelColliders[i] || !Wheels[i]) continue;
    WheelColliders[i]->getWorldPose(pos, rot);
    Wheels[i]->setPositionAndRotation(pos, rot);
  }
}

// --- every physics step ------------------------------------------------------------------

void Vehicle::FixedUpdate() {
  UpdateMeshColliderCorrection();
  if (!rb) return;
  if (TypeOfVehicle == VehicleType::Motorcycle) {
    ControllMotorcycle();
  } else {
    AntiOverturned();
  }
  VehicleControl();
  stepVelocity_ = rb->velocity();
  Speed = length(stepVelocity_);
}

void Vehicle::ControllMotorcycle() {
  if (!IsOn || !MotorcycleBodyPivot || !MotorcycleRotZ) return;
  const float dt = Time::deltaTime();

  // Lean into the turn under throttle, the other way (and less) reversing, else back upright.
  const float m = length(rb->velocity()) > kMovingSpeed ? 1.0f : 0.0f;
  float target = 0, k = kLeanRateRelease;
  if (_vertical > 0 && _horizontal != 0) {
    target = m * -_horizontal * MotocycleAngleMax;
    k = kLeanRateThrottle;
  } else if (_vertical < 0) {
    target = m * _horizontal * MotocycleAngleMax * kReverseLeanShare;
    k = kLeanRateReverse;
  }
  RotZ = angleLerp(RotZ, target, rateFactor(k, dt));
  if (!ControllRotation) RotZ = 0;
  MotorcycleRotZ->setLocalRotation(euler(0, 0, RotZ));

  // The pivot lies on the ground under the bike (or eases upright in the air), facing its heading.
  Transform& p = *MotorcycleBodyPivot;
  Transform& tr = transform();
  if (OnFloor) {
    p.setRotation(
        slerp(p.rotation(), fromToRotation(p.up(), hit.normal) * p.rotation(), rateFactor(kPivotGroundRate, dt)));
    p.setPosition(hit.point);
  } else {
    p.setRotation(slerp(p.rotation(), fromToRotation(p.up(), axis::up) * p.rotation(), rateFactor(kPivotAirRate, dt)));
    p.setPosition(tr.position());
  }
  // The pivot faces the bike's heading about its own up. (A heading read from Euler angles flips
  // as the bike passes the vertical in a loop, and the frame would turn the bike round.)
  const Vec3 heading = projectOnPlane(tr.forward(), p.up());
  if (sqrLength(heading) > kMinHeadingSq) p.setRotation(lookRotation(heading, p.up()));

  tr.setRotation(slerp(tr.rotation(), MotorcycleRotZ->rotation(), rateFactor(kBodyToLeanRate, dt)));

  // On the ground the body may not roll by itself; in the air it turns freely.
  if (OnFloor) {
    rb->angularDrag = kGroundAngularDrag;
    rb->constraints = kFreezeRotationZ;
  } else {
    rb->angularDrag = kAirAngularDrag;
    rb->constraints = kFreezeNone;
  }
}

void Vehicle::AntiOverturned() {
  if (WheelColliders.size() < 2 || !WheelColliders[0] || !WheelColliders[1]) return;
  WheelCollider& w1 = *WheelColliders[1];
  WheelCollider& w0 = *WheelColliders[0];
  // How far each wheel hangs out of full compression, 0 .. 1 (1 in the air).
  auto travel = [](const WheelCollider& w, bool& grounded) {
    WheelHit h;
    grounded = w.getGroundHit(h);
    if (!grounded) return 1.0;
    const double y = w.transform().inverseTransformPoint(h.point).y;
    return (-y - static_cast<double>(w.radius)) / static_cast<double>(w.suspensionDistance);
  };
  bool grounded1 = false, grounded0 = false;
  const double travel1 = travel(w1, grounded1);
  const double travel0 = travel(w0, grounded0);
  const float f = static_cast<float>((travel1 - travel0) * static_cast<double>(AntiRoll));
  if (grounded1) rb->addForceAtPosition(w1.transform().up() * -f, w1.transform().position());
  if (grounded0) rb->addForceAtPosition(w0.transform().up() * f, w0.transform().position());
}

void Vehicle::VehicleControl() {
  const float dt = Time::deltaTime();
  const Vec3 v = rb->velocity();
  if (length(v) > MaxVelocity) rb->setVelocity(normalized(v) * MaxVelocity);

  for (size_t i = 0; i < WheelColliders.size(); ++i) {
    WheelCollider* w = WheelColliders[i].get();
    if (!w) continue;
    if (!IsOn) {
      // Parked: a quarter brake holds the wheel, and nothing drives it (the torque of the last
      // driven step would otherwise roll the empty vehicle away).
      w->brakeTorque = BreakForce * kParkingBrakeShare;
      w->motorTorque = 0;
      continue;
    }
    w->brakeTorque = _break ? BreakForce : Friction - std::abs(Friction * _vertical);
    if (TypeOfVehicle == VehicleType::Car) {
      if (i <= 1) {
        const float rate =
            std::abs(_horizontal) > kSteerBand ? WheelRotationVelocity : kSteerReturnFactor * WheelRotationVelocity;
        w->steerAngle = lerp(w->steerAngle, _horizontal * WheelAngleMax, rate * dt);
      }
      // No throttle, no drive: the torque of the last throttle would otherwise drive on against
      // the rolling brake (after the brake's full throttle, or a touch pedal let go).
      w->motorTorque = _vertical * TorqueForce;
    } else {
      if (WheelCollider* front = WheelColliders[0].get())
        front->steerAngle = lerp(front->steerAngle, _horizontal * WheelAngleMax, WheelRotationVelocity * dt);
      w->motorTorque = TorqueForce * _vertical;
    }
    if (SteeringWheel) {
      SmothSteeringWheel = lerp(SmothSteeringWheel, w->steerAngle, WheelRotationVelocity * dt);
      Transform& s = SteeringWheel->transform();
      const Vec3 e = s.localEulerAngles();
      s.setLocalEulerAngles(Vec3(e.x, SmothSteeringWheel, e.z));
    }
  }

  if (AirControl && IsOn) {
    const Transform& tr = transform();
    rb->addTorque(tr.up() * (_horizontal * kAirInputScale) * InAirForce * kAirYawShare);
    rb->addTorque(tr.right() * (_vertical * kAirInputScale) * InAirForce);
  }
}

void Vehicle::OnCollisionEnter(const Collision&) {
  if (!IsOn || !KillPlayerWhenHitsTooHard || !pl) return;
  // The speed the vehicle hit with: the solver has already stopped it by the time this runs.
  const Vec3 local = transform().inverseTransformDirection(stepVelocity_);
  if (local.z > VelocityToKillPLayer) {
    pl->Health = 0;
    // A dead driver drives nothing: the vehicle is off from this moment.
    IsOn = false;
  }
}

// --- collider correction -----------------------------------------------------------------

void Vehicle::GenerateMeshColliderCorrection() {
  if (!VehicleMesh) {
    Log::error(kNeedMeshMessage);
    return;
  }
  if (MeshColliderCorrect) return;
  Scene& s = scene();
  const Transform& source = VehicleMesh->transform();
  SceneObject& copy = s.instantiate(*VehicleMesh, source.position(), source.rotation());
  // Only the body itself: everything below it goes, now out of the world and at the frame's end for good.
  for (Transform* child : std::vector<Transform*>(copy.transform().children())) {
    child->object().setActive(false);
    s.destroy(child->object());
  }
  copy.transform().setParent(nullptr, true);
  for (Collider* c : copy.getComponents<Collider>()) {
    c->setEnabled(false);
    s.destroy(*c);
  }
  auto* renderer = copy.getComponent<MeshRenderer>();
  auto* sourceRenderer = VehicleMesh->getComponent<MeshRenderer>();
  auto& collider = copy.addComponent<MeshCollider>();
  collider.convex = false;
  if (sourceRenderer && sourceRenderer->mesh) collider.mesh = trianglesOf(*sourceRenderer->mesh);
  MeshColliderCorrect = &collider;
  copy.addComponent<game::MeshColliderCorrect>().Mesh = VehicleMesh;
  copy.setName(kCorrectionName);
  copy.setLayer(kCorrectionLayer);
  // Invisible: the copy only collides.
  if (renderer) {
    renderer->setEnabled(false);
    s.destroy(*renderer);
  }
}

void Vehicle::UpdateMeshColliderCorrection() {
  if (!MeshColliderCorrect || !VehicleMesh) return;
  const Transform& mesh = VehicleMesh->transform();
  MeshColliderCorrect->transform().setPositionAndRotation(mesh.position(), mesh.rotation());
}

void Vehicle::describe(Describer<Vehicle>& d) {
  using V = Vehicle;
  d.field("pl", &V::pl);
  d.field("_horizontal", &V::_horizontal);
  d.field("_vertical", &V::_vertical);
  d.field("_break", &V::_break);
  d.field("TypeOfVehicle", &V::TypeOfVehicle);
  d.field("SteeringWheel", &V::SteeringWheel);
  d.field("MaxVelocity", &V::MaxVelocity);
  d.field("TorqueForce", &V::TorqueForce);
  d.field("BreakForce", &V::BreakForce);
  d.field("Friction", &V::Friction);
  d.field("AntiRoll", &V::AntiRoll);
  d.field("WheelRotationVelocity", &V::WheelRotationVelocity);
  d.field("WheelAngleMax", &V::WheelAngleMax);
  d.field("MotocycleAngleMax", &V::MotocycleAngleMax);
  d.field("MotorcycleBodyPivot", &V::MotorcycleBodyPivot);
  d.field("MotorcycleRotZ", &V::MotorcycleRotZ);
  d.field("RotZ", &V::RotZ);
  d.field("SmothRotZ", &V::SmothRotZ);
  d.field("SmothSteeringWheel", &V::SmothSteeringWheel);
  d.field("smoothYrotation", &V::smoothYrotation);
  d.field("PlayerLocation", &V::PlayerLocation);
  d.field("LeftHandPositionIK", &V::LeftHandPositionIK);
  d.field("RightHandPositionIK", &V::RightHandPositionIK);
  d.field("LeftFootPositionIK", &V::LeftFootPositionIK);
  d.field("RightFootPositionIK", &V::RightFootPositionIK);
  d.field("AirControl", &V::AirControl);
  d.field("InAirForce", &V::InAirForce);
  d.field("WhatIsGround", &V::WhatIsGround);
  d.field("CenterOfMassPosition", &V::CenterOfMassPosition);
  d.field("WheelColliders", &V::WheelColliders);
  d.field("Wheels", &V::Wheels);
  d.field("KillPlayerWhenHitsTooHard", &V::KillPlayerWhenHitsTooHard);
  d.field("VelocityToKillPLayer", &V::VelocityToKillPLayer);
  d.field("rb", &V::rb);
  d.field("Speed", &V::Speed);
  d.field("CheckOverturned", &V::CheckOverturned);
  d.field("OverturnedCheckOfsset", &V::OverturnedCheckOfsset);
  d.field("OverturnedCheckScale", &V::OverturnedCheckScale);
  d.field("IsOverturned", &V::IsOverturned);
  d.field("IsOn", &V::IsOn);
  d.field("OnFloor", &V::OnFloor);
  d.field("ControllRotation", &V::ControllRotation);
  d.field("GenerateOnStart", &V::GenerateOnStart);
  d.field("VehicleMesh", &V::VehicleMesh);
  d.field("MeshColliderCorrect", &V::MeshColliderCorrect);
  d.field("pos", &V::pos);
  d.field("rot", &V::rot);
  d.op("GenerateMeshColliderCorrection", &V::GenerateMeshColliderCorrection);
  d.op("UpdateMeshColliderCorrection", &V::UpdateMeshColliderCorrection);
}

}  // namespace game
