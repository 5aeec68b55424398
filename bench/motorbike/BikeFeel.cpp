// The first minute on a motorbike, measured on the Hub's own bikes as a new player meets them:
// empty preferences, walk into the bay of Moto3 and press F, teleport to the road, let the bike
// stand for 2 s, then launch, brake, turn at full lock and boost. Prints one line per figure.
//   bike_feel [--dt SECONDS]   (frame time; the physics runs at its fixed 50 steps per second)
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "content/Scenes.h"
#include "content/boarding/Boarding.h"
#include "content/character/PlayerCharacter.h"
#include "content/motorbike/Motorbike.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/boarding/EnterAndExitMoto.h"
#include "game/boarding/TelportToThis.h"
#include "game/motorbike/BikeControl.h"

using namespace engine;

namespace {

constexpr float kSpeedUnits = 2.7f;  // speed units per m/s

struct Ride {
  Runtime& rt;
  double dt;
  game::BikeControl* bike = nullptr;
  double t = 0;  // s since the measurement began

  void frames(double seconds, const std::function<void()>& each = {}) {
    int n = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < n; ++i) {
      rt.frame(dt);
      t += dt;
      if (each) each();
    }
  }
  void axis(const char* name, float v) { rt.input().setScriptAxis(name, v); }
  void button(const char* name, bool held) { rt.input().setScriptButton(name, held); }
  void pressF() {
    button("Interact", true);
    frames(dt);
    button("Interact", false);
    frames(dt);
  }
  RigidBody& body() { return *bike->myRigidbody; }
  Vec3 pos() { return bike->transform().position(); }
  float speed() { return bike->speed; }
  void release() {
    axis("Vertical", 0);
    axis("Horizontal", 0);
    button("Jump", false);
    rt.input().setKey(Key::LeftShift, false);
  }
  // Holds `target` speed units with the throttle for `seconds`, steering `steer`.
  void hold(float target, float steer, double seconds, const std::function<void()>& each = {}) {
    axis("Horizontal", steer);
    frames(seconds, [&] {
      axis("Vertical", std::clamp(0.3f + (target - speed()) * 0.05f, 0.0f, 1.0f));
      if (each) each();
    });
  }
  // Full throttle until `target` speed units (at most 20 s), then holds it for a second.
  void reach(float target, float steer = 0) {
    axis("Horizontal", steer);
    axis("Vertical", 1);
    double until = t + 20;
    while (speed() < target && t < until) frames(dt);
    hold(target, steer, 1.0);
  }
  void teleport() {
    rt.scene().find("TeleportPoint")->getComponent<game::TelportToThis>()->Telport();
    frames(2.0);  // stands as every bike the player walks up to has
  }
};

float headingOf(const Transform& t) {
  Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * 57.29578f;
}
float angleDiff(float a, float b) {
  float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
  return std::fabs(d);
}

}  // namespace

int main(int argc, char** argv) {
  double dt = 0.02;
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--dt")) dt = std::atof(argv[i + 1]);

  auto dir = std::filesystem::temp_directory_path() / ("bike_feel_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  RuntimeOptions opts = RuntimeOptions::quiet();
  opts.dataDir = dir;  // a fresh install: no preferences
  // Tuning experiments: BIKE_POWER, SHIFT_POWER, BRAKE_POWER, STIFFNESS, GEARS="-10,9,6,...".
  content::MotorbikeTuning& tune = content::motorbikeTuning();
  if (const char* v = std::getenv("BIKE_POWER")) tune.bikePower = std::stof(v);
  if (const char* v = std::getenv("SHIFT_POWER")) tune.shiftPower = std::stof(v);
  if (const char* v = std::getenv("BRAKE_POWER")) tune.brakePower = std::stof(v);
  if (const char* v = std::getenv("STIFFNESS")) tune.stiffness = std::stof(v);
  if (const char* v = std::getenv("WHEEL_MASS")) tune.wheelMass = std::stof(v);
  if (const char* v = std::getenv("INERTIA_Y")) tune.inertia.y = std::stof(v);
  if (const char* v = std::getenv("FRONT_Z")) tune.frontAxleZ = std::stof(v);
  if (const char* v = std::getenv("STEER")) tune.maxSteerAngle = std::stof(v);
  if (const char* v = std::getenv("REAR_Z")) tune.rearAxleZ = std::stof(v);
  if (const char* v = std::getenv("GEARS")) {
    tune.gears.clear();
    for (std::string g, all = v; !all.empty();) {
      size_t c = all.find(',');
      g = all.substr(0, c);
      tune.gears.push_back(std::stof(g));
      all = c == std::string::npos ? "" : all.substr(c + 1);
    }
  }
  Runtime rt(opts);
  content::registerScenes(rt.scenes());
  rt.loadSceneNow("Hub");
  Ride r{rt, dt};
  r.frames(3.0);  // the parked bikes have settled and switched off

  // Boarding: walk into the bay of Moto3 and press F.
  SceneObject& moto = *rt.scene().find("Moto3");
  r.bike = moto.getComponent<game::BikeControl>();
  SceneObject& player = *rt.scene().find(content::kPlayerCharacterName);
  Vec3 bay = moto.getComponent<game::EnterAndExitMoto>()->ExitMotoPos->position();
  player.transform().setPosition(bay);
  player.getComponent<RigidBody>()->setPosition(bay);
  r.frames(0.5);
  const Vec3 parked = r.pos();
  const float parkedHeading = headingOf(moto.transform());
  r.pressF();
  float shift = 0, turn = 0, kick = 0;
  r.frames(1.0, [&] {
    shift = std::max(shift, length(r.pos() - parked));
    turn = std::max(turn, angleDiff(headingOf(moto.transform()), parkedHeading));
    kick = std::max(kick, r.speed());
  });
  std::printf("boarding: riding %d, moved %.3f m, turned %.2f deg, speed up to %.2f\n", r.bike->enabled() ? 1 : 0,
              shift, turn, kick);

  // Teleport to the road from a ride in a turn: heading error against the target.
  r.hold(40, 0.6f, 3.0);
  r.release();
  Transform& target = rt.scene().find("TeleportPoint")->transform();
  const float off = angleDiff(headingOf(moto.transform()), headingOf(target));
  r.teleport();
  std::printf("teleport: heading error %.2f deg (%.0f deg off before)\n",
              angleDiff(headingOf(moto.transform()), headingOf(target)), off);

  // Launch a settled bike at full throttle.
  double t100 = -1, worstSpin = 0;
  r.t = 0;
  r.axis("Vertical", 1);
  r.frames(12.0, [&] {
    WheelCollider& rear = *r.bike->wheels[1].collider;
    float ground = length(r.body().velocity());
    float surface = std::fabs(rear.rpm()) * 2 * 3.14159265f / 60 * rear.radius;
    if (r.t > 0.5 && t100 < 0 && ground > 1)
      worstSpin = std::max(worstSpin, static_cast<double>(std::fabs(surface - ground) / ground));
    if (std::getenv("TRACE") && r.t > 0.5 && t100 < 0 && std::fabs(surface - ground) / ground > 0.15)
      std::printf("  spin at %.2f: speed %.1f gear %d surface %.1f ground %.1f torque %.0f brake %.0f\n", r.t,
                  r.speed(), r.bike->currentGear, surface, ground, rear.motorTorque, rear.brakeTorque);
    if (std::getenv("TRACE") && static_cast<int>(r.t / dt) % 25 == 0)
      std::printf("  t %.2f speed %.1f gear %d motorRPM %.0f wheel rpm %.0f torque %.0f grip %.0f slip %.2f fz %.0f\n",
                  r.t, r.speed(), r.bike->currentGear, r.bike->motorRPM, rear.rpm(), rear.motorTorque,
                  game::BikeControl::gripTorque(rear), r.bike->slip, [&] {
                    WheelHit h;
                    rear.getGroundHit(h);
                    return h.force;
                  }());
    if (t100 < 0 && r.speed() >= 100) t100 = r.t;
    if (t100 >= 0) r.axis("Vertical", std::clamp((100 - r.speed()) * 0.2f, 0.0f, 1.0f));
  });
  std::printf("launch: speed 100 after %.2f s, rear tyre slip up to %.0f %% of ground speed\n", t100, worstSpin * 100);

  // Brakes from speed 100, with Space alone, then with throttle and Space, and coasting.
  auto stop = [&](const char* what, bool throttle, bool space) {
    r.reach(100);
    Vec3 from = r.pos();
    r.release();
    r.axis("Vertical", throttle ? 1.0f : 0.0f);
    r.button("Jump", space);
    r.t = 0;
    double tStop = -1;
    r.frames(20.0, [&] {
      if (tStop < 0 && r.speed() < 1) tStop = r.t;
    });
    Vec3 to = r.pos();
    std::printf("%s: stopped after %.2f s in %.1f m\n", what, tStop, length(Vec3(to.x - from.x, 0, to.z - from.z)));
    r.release();
    r.teleport();
  };
  stop("brake (Space)", false, true);
  stop("brake (throttle and Space)", true, true);
  stop("coast", false, false);

  // Full lock at a held speed: radius from the speed and the yaw rate.
  for (float s : {30.0f, 60.0f, 100.0f}) {
    r.reach(s);
    double yaw = 0, v = 0, lean = 0;
    int n = 0;
    r.hold(s, 1, 2.0, [&] {
      if (!std::getenv("TRACE") || static_cast<int>(r.t / dt) % 10) return;
      WheelHit f, b;
      r.bike->wheels[0].collider->getGroundHit(f);
      r.bike->wheels[1].collider->getGroundHit(b);
      Vec3 av = r.body().angularVelocity();
      std::printf(
          "  t %.2f speed %.1f steer %.1f slipF %.3f slipR %.3f fzF %.0f fzR %.0f yaw %.2f gear %d tq %.0f fs %.3f\n",
          r.t, r.speed(), r.bike->wheels[0].collider->steerAngle, f.sidewaysSlip, b.sidewaysSlip, f.force, b.force,
          av.y, r.bike->currentGear, r.bike->wheels[1].collider->motorTorque, b.forwardSlip);
    });
    float last = [&] {
      Vec3 vel = r.body().velocity();
      return std::atan2(vel.x, vel.z) * 57.29578f;
    }();
    r.hold(s, 1, 2.0, [&] {
      Vec3 vel = r.body().velocity();
      float h = std::atan2(vel.x, vel.z) * 57.29578f;
      float d = std::fmod(h - last + 540.0f, 360.0f) - 180.0f;
      last = h;
      yaw += d;
      v += length(r.body().velocity());
      lean += r.bike->MotorRotation;
      ++n;
    });
    // The last 2 s, once the turn has built up: path length over the change of heading.
    double seconds = n * dt;
    double vm = v / n;
    double radius = std::fabs(yaw) > 1e-3 ? vm * seconds / (std::fabs(yaw) * 3.14159265 / 180) : 1e9;
    std::printf("turn at speed %.0f: radius %.1f m, %.2f g, lean shown %.1f deg, speed %.1f, roll %.1f\n", s, radius,
                vm * vm / radius / 9.81, lean / n, vm * kSpeedUnits, moto.transform().eulerAngles().z);
    r.release();
    r.teleport();
  }

  // Boost into a wheelie on a fresh install, against the same 2 s at full throttle without it.
  auto fullThrottle = [&](bool boost, float& wheelie) {
    r.reach(70);
    const float from = r.speed();
    r.axis("Vertical", 1);
    rt.input().setKey(Key::LeftShift, boost);
    r.frames(2.0, [&] { wheelie = std::max(wheelie, r.bike->Wheelie); });
    rt.input().setKey(Key::LeftShift, false);
    return r.speed() - from;
  };
  float wheelie = 0, none = 0;
  const float plain = fullThrottle(false, none);
  r.release();
  r.teleport();
  const float boosted = fullThrottle(true, wheelie);
  std::printf("boost: wheelie up to %.1f deg; 2 s of full throttle from speed 70 gain %.0f, with boost %.0f\n", wheelie,
              plain, boosted);
  r.release();
  r.teleport();

  // Leave with the throttle held.
  r.axis("Vertical", 1);
  r.frames(3.0);
  Vec3 left = r.pos();
  r.pressF();
  r.frames(10.0);
  std::printf("left with throttle held: riding %d, rolled on %.1f m in 10 s, motor torque %.0f\n",
              r.bike->enabled() ? 1 : 0, length(r.pos() - left), r.bike->wheels[1].collider->motorTorque);
  std::filesystem::remove_all(dir);
  return 0;
}
