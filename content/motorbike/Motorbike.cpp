#include "content/motorbike/Motorbike.h"

#include <functional>
#include <memory>
#include <string>

#include "content/humanoid/HumanoidControllers.h"
#include "content/humanoid/HumanoidMeshes.h"
#include "content/humanoid/HumanoidRagdoll.h"
#include "content/humanoid/HumanoidRig.h"
#include "content/motorbike/BikeRider.h"
#include "content/sounds/Sounds.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/frontend/BikeLook.h"
#include "game/motorbike/BikeControl.h"
#include "game/motorbike/FriendIK.h"
#include "game/motorbike/PoliceLights.h"

namespace content {

using namespace engine;
using game::BikeControl;

namespace {

// Layout of the bike, in metres; heights are above the ground at rest, z forward from the centre.
constexpr float kWheelRadius = 0.3f;
constexpr float kWheelBuildHeight = 0.4f;  // wheel-collider origin: the wheel centre at full compression
constexpr float kWheelRestHeight = 0.3f;   // wheel centre at rest
constexpr float kSteerHeadHeight = 0.95f;
constexpr Vec3 kBodyColliderSize{0.45f, 0.55f, 1.6f};
constexpr float kBodyColliderHeight = 0.86f;  // centre of the body box
constexpr float kBrakeLightRange = 3;         // m
constexpr Color kBrakeRed{1, 0.05f, 0.02f, 1};
constexpr Color kIndicatorAmber{1, 0.55f, 0.05f, 1};
// Boarding: the volume the player stands in to get on, 2.6 m across so that neighbouring bays
// (4 m apart) keep a gap between their volumes, and the exit point inside it on the left.
constexpr Vec3 kBoardingVolume{2.6f, 2.0f, 3.2f};
constexpr float kBoardingVolumeHeight = 1.0f;  // centre above the ground
constexpr float kParticleTintAlpha = 0.2f;     // strength the smoke and flame shaders are tuned to
constexpr float kHeadLightDip = 12;            // degrees the beam points below level
constexpr float kHeadLightIntensity = 1.8f;
constexpr float kHeadLightRange = 14;  // m
constexpr float kHeadLightCone = 50;   // full angle, degrees

struct Parts {
  std::shared_ptr<Mesh> box = Mesh::box(Vec3(1));
  std::shared_ptr<Mesh> tyre = Mesh::cylinder(kWheelRadius, 0.12f, 28);
  std::shared_ptr<Mesh> rim = Mesh::cylinder(0.19f, 0.13f, 20);
  std::shared_ptr<Mesh> pipe = Mesh::cylinder(0.05f, 1, 12);
  std::shared_ptr<Material> rubber = Material::make(Color(0.06f, 0.06f, 0.07f), "BikeRubber");
  std::shared_ptr<Material> metal = Material::make(Color(0.35f, 0.36f, 0.38f), "BikeMetal");
  std::shared_ptr<Material> chrome = Material::make(Color(0.75f, 0.76f, 0.78f), "BikeChrome");
  std::shared_ptr<Material> seat = Material::make(Color(0.1f, 0.08f, 0.07f), "BikeSeat");
  std::shared_ptr<Material> brakeLamp = [] {
    auto m = Material::make(kBrakeRed, "BikeBrakeLamp");
    m->setEmission(Color(0.6f, 0.02f, 0.01f));
    return m;
  }();
  std::shared_ptr<Material> indicatorLamp = [] {
    auto m = Material::make(kIndicatorAmber, "BikeIndicatorLamp");
    m->setEmission(kIndicatorAmber);
    return m;
  }();
  // One exhaust smoke and one nitro flame for every bike, recoloured by customisation.
  std::shared_ptr<Material> exhaustSmoke = [] {
    auto m = Material::make(Color::white(), "ExhaustSmoke");
    m->setColor("_TintColor", Color(1, 1, 1, kParticleTintAlpha));
    return m;
  }();
  std::shared_ptr<Material> nitroFlame = [] {
    auto m = Material::make(Color::white(), "NitroFlame");
    m->setColor("_TintColor", Color::white());
    return m;
  }();
  std::shared_ptr<Material> headLamp = [] {
    auto m = Material::make(Color(1, 1, 0.9f), "BikeHeadLamp");
    m->setEmission(Color(0.9f, 0.9f, 0.8f));
    return m;
  }();
};

const Parts& parts() {
  static const Parts p;
  return p;
}

SceneObject& child(SceneObject& parent, const char* name, Vec3 localPos, Quat localRot = Quat(1, 0, 0, 0)) {
  SceneObject& o = parent.scene().createObject(name, &parent.transform());
  o.transform().setLocalPosition(localPos);
  o.transform().setLocalRotation(localRot);
  return o;
}

// A box-shaped part: a child scaled to `size` drawing the unit box.
SceneObject& block(SceneObject& parent, const char* name, Vec3 localPos, Vec3 size, std::shared_ptr<Material> mat,
                   Quat localRot = Quat(1, 0, 0, 0)) {
  SceneObject& o = child(parent, name, localPos, localRot);
  o.transform().setLocalScale(size);
  o.addComponent<MeshRenderer>(parts().box, std::move(mat));
  return o;
}

// A visual wheel: the spinning transform with tyre, rim and the plain collider used in a crash.
SceneObject& wheel(SceneObject& axle, const char* name, std::shared_ptr<Material> rimMat) {
  SceneObject& w = child(axle, name, Vec3(0));
  // Cylinders run along y; the wheel's axle is x.
  Quat sideways = euler(0, 0, 90);
  child(w, "Tyre", Vec3(0), sideways).addComponent<MeshRenderer>(parts().tyre, parts().rubber);
  child(w, "Rim", Vec3(0), sideways).addComponent<MeshRenderer>(parts().rim, std::move(rimMat));
  block(w, "Spoke", Vec3(0), Vec3(0.14f, 0.34f, 0.04f), parts().chrome);
  auto& plain = w.addComponent<SphereCollider>();
  plain.radius = kWheelRadius;
  plain.setEnabled(false);
  return w;
}

AudioSource& sound(SceneObject& parent, const char* name, std::shared_ptr<AudioClip> clip, bool loop, float volume,
                   bool playOnAwake) {
  SceneObject& o = child(parent, name, Vec3(0));
  auto& s = o.addComponent<AudioSource>();
  s.clip = std::move(clip);
  s.loop = loop;
  s.volume = volume;
  s.playOnAwake = playOnAwake;
  s.minDistance = 3;
  return s;
}

// A light bar behind the seat with a red and a blue lamp each side and the siren; the police
// add-on on the bike's root flashes them.
void addPoliceLights(SceneObject& root, SceneObject& body, Vec3 localPos) {
  SceneObject& bar = child(body, "PoliceLights", localPos);
  auto& police = root.addComponent<game::PoliceLights>();
  police.activeLight = false;  // parked quietly; the HUD's police button switches it on
  struct Lamp {
    const char* name;
    float x;
    Color colour;
    bool red;
  };
  for (Lamp lamp : {Lamp{"PoliceRed", -0.1f, Color(1, 0.05f, 0.05f), true},
                    Lamp{"PoliceBlue", 0.1f, Color(0.1f, 0.2f, 1), false}}) {
    auto mat = Material::make(Color(lamp.colour.r * 0.6f, lamp.colour.g * 0.6f, lamp.colour.b * 0.6f), lamp.name);
    block(bar, lamp.name, Vec3(lamp.x, 0, 0), Vec3(0.08f, 0.06f, 0.06f), mat);
    SceneObject& l = child(bar, "Light", Vec3(lamp.x, 0.05f, 0));
    auto& light = l.addComponent<Light>();
    light.type = LightType::Point;
    light.color = lamp.colour;
    light.intensity = 4;
    light.range = 6;
    light.setEnabled(false);
    (lamp.red ? police.RedLights : police.BlueLights).push_back(&light);
  }
  auto& siren = bar.addComponent<AudioSource>();
  siren.loop = true;
  siren.playOnAwake = false;
  siren.volume = 0.8f;
  siren.minDistance = 6;
  police.policeAudioSource = &siren;
  police.policeAudioClips = sounds::sirens();
}

// The pillion passenger, hidden until customisation shows it: a root seated on the visual body
// (what the bike's Friend switches) and below it the animated figure with its ragdoll and IK.
SceneObject& addPassenger(SceneObject& root, SceneObject& mainBody, Vec3 seat, Transform& lookAhead,
                          std::function<Vec3(float, float, float)> at) {
  // The humanoid's hips are 1 m above its root: the root goes 1 m below the pillion seat.
  SceneObject& passenger = child(mainBody, "Passenger", seat - Vec3(0, 1, 0));
  SceneObject& figure = child(passenger, "PassengerFigure", Vec3(0));
  Humanoid h = buildHumanoid(figure, HumanoidLook::passenger());
  h.animator->setController(passengerController());
  attachShapeRenderers(figure);
  RagdollSettings ragdoll;
  ragdoll.layer = Layers::instance().nameToLayer("Ragdoll");
  ragdoll.totalMass = 60;
  buildHumanoidRagdoll(*h.animator, ragdoll);

  // Pose targets: hips on the pillion seat, hands at the rider's waist, feet on the pillion pegs.
  SceneObject& targets = child(mainBody, "PassengerTargets", Vec3(0));
  auto& ik = figure.addComponent<game::FriendIK>();
  ik.IKPoints._Spine = &child(targets, "PassengerSpine", seat).transform();
  ik.IKPoints.leftHand = &child(targets, "PassengerHandLeft", at(-0.17f, 1.22f, -0.3f), euler(0, 90, 0)).transform();
  ik.IKPoints.rightHand = &child(targets, "PassengerHandRight", at(0.17f, 1.22f, -0.3f), euler(0, -90, 0)).transform();
  ik.IKPoints.leftFoot = &child(targets, "PassengerFootLeft", at(-0.2f, 0.5f, -0.44f)).transform();
  ik.IKPoints.rightFoot = &child(targets, "PassengerFootRight", at(0.2f, 0.5f, -0.44f)).transform();
  ik.myBike = &root.transform();
  ik.eventPoint = &lookAhead;
  passenger.setActive(false);
  return passenger;
}

void build(SceneObject& root, const std::string& name, Color colour, bool policeLights) {
  const MotorbikeTuning& tune = motorbikeTuning();
  const float h = tune.rideHeight;
  const float frontZ = tune.frontAxleZ, rearZ = tune.rearAxleZ;
  const Parts& p = parts();
  root.setName(name);

  auto paint = Material::make(colour, name + "Paint");
  auto rimMat = Material::make(Color(0.8f, 0.8f, 0.82f), name + "Rim");

  // The rigid body of the whole bike and the box that meets the world in a fall.
  auto& body = root.addComponent<RigidBody>();
  body.mass = tune.mass;
  body.drag = tune.drag;
  body.angularDrag = 10;
  body.setInertiaTensor(tune.inertia);
  auto& hull = root.addComponent<BoxCollider>();
  hull.size = kBodyColliderSize;
  hull.center = Vec3(0, kBodyColliderHeight - h, 0);
  hull.friction = 0.5f;

  // The visual body pivots at the rear tyre's contact, so a wheelie lifts the front about it.
  const Vec3 pivot(0, -h, rearZ);
  SceneObject& mainBody = child(root, "MainBody", pivot);
  auto at = [&](float x, float y, float z) { return Vec3(x, y - h, z) - pivot; };

  block(mainBody, "Tank", at(0, 0.98f, 0.22f), Vec3(0.34f, 0.24f, 0.55f), paint);
  block(mainBody, "Fairing", at(0, 0.92f, 0.58f), Vec3(0.42f, 0.36f, 0.28f), paint, euler(-20, 0, 0));
  block(mainBody, "Tail", at(0, 0.98f, -0.58f), Vec3(0.26f, 0.16f, 0.36f), paint, euler(10, 0, 0));
  block(mainBody, "Seat", at(0, 0.96f, -0.22f), Vec3(0.3f, 0.09f, 0.6f), p.seat);
  block(mainBody, "Engine", at(0, 0.58f, 0.05f), Vec3(0.3f, 0.36f, 0.46f), p.metal);
  block(mainBody, "Frame", at(0, 0.8f, 0.05f), Vec3(0.12f, 0.1f, 1.0f), p.metal, euler(12, 0, 0));
  block(mainBody, "SwingarmLeft", at(-0.12f, 0.36f, -0.38f), Vec3(0.05f, 0.07f, 0.62f), p.metal, euler(-6, 0, 0));
  block(mainBody, "SwingarmRight", at(0.12f, 0.36f, -0.38f), Vec3(0.05f, 0.07f, 0.62f), p.metal, euler(-6, 0, 0));
  // The headlight: its glass and beam are the bike's own, so the garage can colour them.
  auto headLampGlass = Material::make(p.headLamp->color(), name + "HeadLamp");
  headLampGlass->setEmission(p.headLamp->getColor("_EmissionColor"));
  block(mainBody, "HeadLamp", at(0, 0.98f, 0.73f), Vec3(0.16f, 0.1f, 0.04f), headLampGlass);
  SceneObject& beam = child(mainBody, "HeadLight", at(0, 0.98f, 0.78f), euler(kHeadLightDip, 0, 0));
  auto& headLight = beam.addComponent<Light>();
  headLight.type = LightType::Spot;
  headLight.color = Color(1, 0.97f, 0.9f);
  headLight.intensity = kHeadLightIntensity;
  headLight.range = kHeadLightRange;
  headLight.spotAngle = kHeadLightCone;
  headLight.halo = false;
  SceneObject& exhaust = child(mainBody, "Exhaust", at(0.19f, 0.46f, -0.42f), euler(80, 0, 0));
  exhaust.transform().setLocalScale(Vec3(1, 0.7f, 1));
  exhaust.addComponent<MeshRenderer>(p.pipe, p.chrome);

  // Boost flame out of the exhaust, pointing backward; the physics step drives its rate.
  SceneObject& flame = child(mainBody, "ShiftParticle", at(0.19f, 0.5f, -0.8f), euler(0, 180, 0));
  auto& exhaustFx = flame.addComponent<ParticleSystem>();
  exhaustFx.rateOverTime = 0;
  exhaustFx.startColor = Color(0.4f, 0.6f, 1, 1);
  exhaustFx.startLifetime = 0.25f;
  exhaustFx.startSpeed = 4;
  exhaustFx.startSize = 0.12f;
  exhaustFx.endSizeFactor = 2.5f;
  exhaustFx.shapeAngle = 6;
  exhaustFx.shapeRadius = 0.03f;
  exhaustFx.simulationSpace = SimulationSpace::World;
  exhaustFx.blend = ParticleBlend::Additive;
  // Customisation tints the shared nitro material; until then the flame keeps its own blue.
  exhaustFx.material = p.nitroFlame;

  // Brake light (shown while ridden) and indicators (both lamps toggle together).
  SceneObject& brakeLight = child(mainBody, "BrakeLight", at(0, 1.0f, -0.78f));
  block(brakeLight, "Lamp", Vec3(0), Vec3(0.14f, 0.05f, 0.03f), p.brakeLamp);
  auto& brakeLamp = brakeLight.addComponent<Light>();
  brakeLamp.type = LightType::Point;
  brakeLamp.color = kBrakeRed;
  brakeLamp.intensity = 0;
  brakeLamp.range = kBrakeLightRange;
  brakeLight.setActive(false);
  SceneObject& indicatorLeft = child(mainBody, "IndicatorLeft", at(-0.14f, 0.97f, -0.78f));
  block(indicatorLeft, "Rear", Vec3(0), Vec3(0.05f, 0.04f, 0.04f), p.indicatorLamp);
  block(indicatorLeft, "Front", Vec3(-0.06f, 0, 1.5f), Vec3(0.05f, 0.04f, 0.04f), p.indicatorLamp);
  indicatorLeft.setActive(false);
  SceneObject& indicatorRight = child(mainBody, "IndicatorRight", at(0.14f, 0.97f, -0.78f));
  block(indicatorRight, "Rear", Vec3(0), Vec3(0.05f, 0.04f, 0.04f), p.indicatorLamp);
  block(indicatorRight, "Front", Vec3(0.06f, 0, 1.5f), Vec3(0.05f, 0.04f, 0.04f), p.indicatorLamp);
  indicatorRight.setActive(false);
  if (policeLights) addPoliceLights(root, mainBody, at(0, 1.12f, -0.62f));

  // Where the rider and passenger sit and hold on.
  SceneObject& riderSeat = child(mainBody, "RiderSeat", at(0, 1.0f, -0.18f));
  child(mainBody, "PillionSeat", at(0, 1.05f, -0.52f));
  SceneObject& pegLeft = child(mainBody, "FootPegLeft", at(-0.2f, 0.42f, -0.12f));
  SceneObject& pegRight = child(mainBody, "FootPegRight", at(0.2f, 0.42f, -0.12f));
  child(mainBody, "PillionPegLeft", at(-0.2f, 0.48f, -0.46f));
  child(mainBody, "PillionPegRight", at(0.2f, 0.48f, -0.46f));
  SceneObject& lookAhead = child(mainBody, "CrashLookAhead", at(0, 0.8f, 1.6f));
  SceneObject& rider = child(riderSeat, "Rider", Vec3(0));
  rider.setActive(false);
  SceneObject& passenger = addPassenger(root, mainBody, at(0, 1.05f, -0.52f), lookAhead.transform(), at);

  // Handlebar pivot above the front axle; the front wheel turns with it.
  SceneObject& steer = child(mainBody, "Handlebar", at(0, kSteerHeadHeight, frontZ));
  block(steer, "Bar", Vec3(0, 0.16f, -0.12f), Vec3(0.68f, 0.035f, 0.035f), p.metal);
  child(steer, "HandleLeft", Vec3(-0.32f, 0.16f, -0.12f));
  child(steer, "HandleRight", Vec3(0.32f, 0.16f, -0.12f));
  // Swept-back grips from the bar's ends toward the rider, where the hands hold on.
  for (float side : {-1.0f, 1.0f})
    block(steer, side < 0 ? "GripBarLeft" : "GripBarRight", Vec3(side * 0.31f, 0.23f, -0.26f),
          Vec3(0.035f, 0.035f, 0.33f), p.metal, euler(26.6f, 0, 0));
  SceneObject& handleLeft = child(steer, "GripLeft", Vec3(-0.3f, 0.3f, -0.4f));
  SceneObject& handleRight = child(steer, "GripRight", Vec3(0.3f, 0.3f, -0.4f));
  const float forkLength = kSteerHeadHeight - kWheelRestHeight;
  block(steer, "ForkLeft", Vec3(-0.09f, -forkLength / 2, 0), Vec3(0.045f, forkLength, 0.045f), p.chrome);
  block(steer, "ForkRight", Vec3(0.09f, -forkLength / 2, 0), Vec3(0.045f, forkLength, 0.045f), p.chrome);
  SceneObject& axleFront = child(steer, "AxleFront", Vec3(0, kWheelBuildHeight - kSteerHeadHeight, 0));
  SceneObject& wheelFront = wheel(axleFront, "WheelFront", rimMat);
  SceneObject& axleBack = child(mainBody, "AxleBack", at(0, kWheelBuildHeight, rearZ));
  SceneObject& wheelBack = wheel(axleBack, "WheelBack", rimMat);

  // Sounds: the engine set is switched on with the ride; the contact thud is always there.
  SceneObject& engineSounds = child(root, "Sounds", Vec3(0, 0.55f - h, 0));
  AudioSource& idle = sound(engineSounds, "IdleEngine", sounds::engineIdle(), true, 1, true);
  AudioSource& low = sound(engineSounds, "LowEngine", sounds::engineLow(), true, 0.5f, true);
  AudioSource& high = sound(engineSounds, "HighEngine", sounds::engineHigh(), true, 0, true);
  AudioSource& nitro = sound(engineSounds, "Nitro", sounds::nitro(), true, 0, false);
  AudioSource& gear = sound(engineSounds, "SwitchGear", sounds::gearChange(), false, 0.8f, false);
  // Idle smoke runs with the engine, so it lives with the engine sound set boarding switches.
  SceneObject& exhaustSmoke = child(engineSounds, "ExhaustSmoke", Vec3(0.19f, -0.05f, -0.8f), euler(0, 180, 0));
  auto& smokeFx = exhaustSmoke.addComponent<ParticleSystem>();
  smokeFx.rateOverTime = 14;
  smokeFx.startColor = Color(0.85f, 0.85f, 0.85f, 1);
  smokeFx.startLifetime = 1.4f;
  smokeFx.startSpeed = 0.7f;
  smokeFx.startSize = 0.14f;
  smokeFx.endSizeFactor = 5;
  smokeFx.gravityModifier = -0.03f;
  smokeFx.shapeAngle = 12;
  smokeFx.shapeRadius = 0.03f;
  smokeFx.simulationSpace = SimulationSpace::World;
  smokeFx.material = p.exhaustSmoke;
  engineSounds.setActive(false);
  AudioSource& crashThud = sound(root, "CrashSound", sounds::crashThud(), false, 1, false);

  // The template each wheel's dust is copied from.
  SceneObject& dust = child(root, "WheelDust", Vec3(0));
  auto& dustFx = dust.addComponent<ParticleSystem>();
  dustFx.emitting = false;
  dustFx.rateOverTime = 70;
  dustFx.startColor = Color(0.6f, 0.58f, 0.55f, 0.6f);
  dustFx.startLifetime = 1.4f;
  dustFx.startSpeed = 1.2f;
  dustFx.startSize = 0.5f;
  dustFx.endSizeFactor = 4;
  dustFx.shape = ParticleShape::Sphere;
  dustFx.simulationSpace = SimulationSpace::World;
  dust.setActive(false);

  // Viewpoints the HUD's camera switch offers, and where the rider steps off.
  SceneObject& views = child(root, "CameraViews", Vec3(0));
  std::vector<Handle<Transform>> viewpoints;
  viewpoints.push_back(&child(views, "ViewChase", Vec3(0, 2.2f - h, -4.8f), euler(12, 0, 0)).transform());
  viewpoints.push_back(&child(views, "ViewClose", Vec3(0, 1.7f - h, -2.6f), euler(10, 0, 0)).transform());
  viewpoints.push_back(&child(views, "ViewSide", Vec3(3, 1.0f - h, 0.3f), euler(5, -90, 0)).transform());
  viewpoints.push_back(&child(views, "ViewFront", Vec3(0.4f, 1.2f - h, 3.6f), euler(5, 185, 0)).transform());
  viewpoints.push_back(&child(views, "ViewWheel", Vec3(0.45f, 0.45f - h, 1.3f), euler(0, 190, 0)).transform());
  child(root, "ExitPoint", Vec3(-1.2f, -h, 0));
  // Out of the way of every ray (ground, camera, crash look-ahead).
  SceneObject& boarding = child(root, "BoardingTrigger", Vec3(0, kBoardingVolumeHeight - h, 0));
  boarding.setLayer(Layers::kIgnoreRaycast);
  auto& volume = boarding.addComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = kBoardingVolume;

  auto& bike = root.addComponent<BikeControl>();
  // The touch layout rides with the on-screen controls of the riding HUD.
  if (root.scene().runtime().input().mouseAsTouch) bike.controlMode = BikeControl::ControlMode::touch;
  bike.bikeWheels.wheels.wheelFront = &wheelFront.transform();
  bike.bikeWheels.wheels.wheelBack = &wheelBack.transform();
  bike.bikeWheels.wheels.AxleFront = &axleFront.transform();
  bike.bikeWheels.wheels.AxleBack = &axleBack.transform();
  bike.bikeLights.brakeLights = {&brakeLamp};
  bike.bikeSounds.IdleEngine = &idle;
  bike.bikeSounds.LowEngine = &low;
  bike.bikeSounds.HighEngine = &high;
  bike.bikeSounds.lowCrash = &crashThud;
  bike.bikeSounds.nitro = &nitro;
  bike.bikeSounds.switchGear = &gear;
  bike.bikeParticles.brakeParticlePrefab = &dust;
  bike.bikeParticles.shiftParticle1 = &exhaustFx;

  // The Hub's surfaces: hard ones roll quietly and only smoke when braking; dirt and grass dust.
  auto surface = [&](const char* tag, Surface kind, bool dusty, Color dustColour) {
    BikeControl::HitGround g;
    g.tag = tag;
    g.grounded = dusty;
    g.brakeSound = sounds::tyreSkid(kind);
    g.groundSound = sounds::tyreRoll(kind);
    g.brakeColor = dustColour;
    return g;
  };
  const Color smoke(0.78f, 0.78f, 0.78f, 0.7f);
  bike.bikeSetting.hitGround = {surface("street", Surface::Asphalt, false, smoke),
                                surface("Concrete", Surface::Concrete, false, smoke),
                                surface("Loop", Surface::Asphalt, false, smoke),
                                surface("Wood", Surface::Wood, false, Color(0.6f, 0.5f, 0.38f, 0.6f)),
                                surface("Dirt", Surface::Dirt, true, Color(0.74f, 0.62f, 0.46f, 0.75f)),
                                surface("Grass", Surface::Grass, true, Color(0.45f, 0.42f, 0.3f, 0.6f))};
  bike.bikeSetting.bikerMan = &rider.transform();
  bike.bikeSetting.cameraSwitchView = viewpoints;
  bike.bikeSetting.MainBody = &mainBody.transform();
  bike.bikeSetting.bikeSteer = &steer.transform();
  bike.RimMaterial = rimMat;
  bike.Friend = &passenger;
  bike.PlayerOnMoto = &rider;
  bike.IndicatorLeft = &indicatorLeft;
  bike.IndicatorRight = &indicatorRight;

  // After the bike's controller, whose wheel colliders it tunes: the garage's options.
  auto& look = root.addComponent<game::BikeLook>();
  look.Paint = paint;
  look.HeadLamp = headLampGlass;
  look.HeadLight = &headLight;

  // After the bike's controller: the rider's frame, which stands a crashed bike up, runs last.
  buildBikeRider({&rider, &mainBody.transform(), &handleLeft.transform(), &handleRight.transform(),
                  &pegLeft.transform(), &pegRight.transform(), &lookAhead.transform(), &root.transform(), at(0, 0, 0)});
  // The HUD's camera turns toward the rider's body when it is thrown: the hips fly with it.
  if (auto* figure = rider.getComponent<Animator>())
    if (Transform* hips = figure->getBoneTransform(HumanBone::Hips)) bike.bikeSetting.bikerMan = hips;
}

}  // namespace

std::shared_ptr<Material> motorbikeSmokeMaterial() { return parts().exhaustSmoke; }
std::shared_ptr<Material> motorbikeNitroMaterial() { return parts().nitroFlame; }

MotorbikeTuning& motorbikeTuning() {
  static MotorbikeTuning t;
  return t;
}

Prefab makeMotorbike(std::string name, Color colour, bool policeLights) {
  Prefab prefab;
  prefab.name = name;
  prefab.build = [name, colour, policeLights](SceneObject& root) { build(root, name, colour, policeLights); };
  return prefab;
}

Prefab makeMotorbike(int n) {
  struct Look {
    Color colour;
    bool police;
  };
  static const Look looks[5] = {{Color(0.75f, 0.08f, 0.06f), false},
                                {Color(0.08f, 0.25f, 0.75f), false},
                                {Color(0.95f, 0.7f, 0.05f), false},
                                {Color(0.1f, 0.55f, 0.2f), false},
                                {Color(0.92f, 0.92f, 0.95f), true}};
  const Look& look = looks[(n - 1) % 5];
  return makeMotorbike("Moto" + std::to_string(n), look.colour, look.police);
}

void placeMotorbikes(Scene& scene) {
  const float h = motorbikeTuning().rideHeight;
  for (int i = 0; i < 5; ++i) {
    std::string n = std::to_string(i + 1);
    Vec3 pos(3.0f * static_cast<float>(i), 0, 0);
    Quat rot(1, 0, 0, 0);
    if (SceneObject* spot = scene.find("ParkingSpot" + n)) {
      pos = spot->transform().position();
      rot = spot->transform().rotation();
    }
    scene.instantiate(makeMotorbike(i + 1), pos + rot * Vec3(0, h, 0), rot);
  }
}

}  // namespace content
