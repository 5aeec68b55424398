// Plays the Hub the way a player would and writes what it pressed as an input script that replays
// the same run in the game (headless or in a window, with --dt 0.02): from the spawn point on foot
// to the kit car in the car park, F, a lap of the ring road, a roll on a ramp of the ramp park and
// the car turning itself upright, F to get out beside it, back in and to the car park, F, a few
// steps to the kit motorcycle, F, and over the loop. It steers by feedback every frame (where to
// go, how fast), so the script is recorded rather than written by hand.
//
//   record_vehicle_tour content/vehicles/HubVehicleTour.script
//
// The run is the game's own (the Hub, the seed, the frame time), so the script replays it exactly.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/character/PlayerCharacter.h"
#include "content/hub/HubLayout.h"
#include "content/prefabs/RoadPath.h"
#include "content/vehicles/KitVehicles.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/character/ThirdPersonController.h"
#include "game/vehicles/Vehicle.h"

using namespace engine;
using game::ThirdPersonController;
using game::Vehicle;

namespace {

constexpr double kDt = 0.02;  // s: the frame time the script is recorded at
// Events are written this long before the frame that applies them, so rounding never moves them.
constexpr double kLead = 0.005;

// Feeds the recorder's chosen input into the frame where a script would, and writes it down.
class Recorder final : public FrameSystem {
 public:
  explicit Recorder(InputState& in) : in_(in) {}

  // Held to a hundredth, so the script changes only when the input really does.
  void axis(const std::string& name, float v) { wantAxes_[name] = std::round(v * 100) / 100; }
  void button(const std::string& name, bool held) { wantButtons_[name] = held; }

  void pollDevices() override {
    const double at = Runtime::current().clock().unscaledTimeExact() - kLead;
    for (auto& [name, v] : wantAxes_) {
      auto it = axes_.find(name);
      if (it != axes_.end() && it->second == v) continue;
      axes_[name] = v;
      in_.setScriptAxis(name, v);
      write(at, "axis " + name + " " + number(v));
    }
    for (auto& [name, held] : wantButtons_) {
      auto it = buttons_.find(name);
      if (it != buttons_.end() && it->second == held) continue;
      buttons_[name] = held;
      in_.setScriptButton(name, held);
      write(at, "button " + name + (held ? " down" : " up"));
    }
  }

  void comment(const std::string& text) { pendingComments_.push_back("# " + text); }
  const std::string& text() const { return text_; }

 private:
  static std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
  }
  void write(double at, const std::string& what) {
    for (auto& c : pendingComments_) text_ += c + "\n";
    pendingComments_.clear();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f ", at);
    text_ += buf + what + "\n";
  }

  InputState& in_;
  std::map<std::string, float> axes_, wantAxes_;
  std::map<std::string, bool> buttons_, wantButtons_;
  std::vector<std::string> pendingComments_;
  std::string text_;
};

Vec2 flat(Vec3 v) { return {v.x, v.z}; }
float headingOf(Vec2 d) { return std::atan2(d.x, d.y) * kRad2Deg; }

struct Tour {
  Runtime rt;
  Recorder* rec = nullptr;

  explicit Tour(RuntimeOptions o) : rt(o) {}

  ThirdPersonController& player() {
    return *rt.scene().find(content::kPlayerCharacterName)->getComponent<ThirdPersonController>();
  }
  Vehicle& vehicle(const char* name) { return *rt.scene().find(name)->getComponent<Vehicle>(); }

  void frame() { rt.frame(kDt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  double now() const { return const_cast<Runtime&>(rt).clock().unscaledTimeExact(); }
  // Holds the movement axes for a wanted (steer, throttle) in -1..1: the facade counts the keyboard
  // axes twice while the touch stick rests.
  void move(float horizontal, float vertical) {
    rec->axis("Horizontal", clampf(horizontal, -1, 1) * 0.5f);
    rec->axis("Vertical", clampf(vertical, -1, 1) * 0.5f);
  }
  void stop() {
    move(0, 0);
    rec->button("Run", false);
    rec->button("Jump", false);
    rec->button("Next", false);
  }
  void pressInteract() {
    rec->button("Interact", true);
    frame();
    rec->button("Interact", false);
    frame();
  }

  // On foot through the points, running, steered relative to the camera's heading as a stick is.
  bool walk(const std::vector<Vec2>& points, float arrive = 0.6f, double timeout = 400) {
    ThirdPersonController& p = player();
    rec->button("Run", true);
    const double until = now() + timeout;
    for (size_t i = 0; i < points.size() && now() < until;) {
      const Vec2 to = points[i] - flat(p.transform().position());
      const bool last = i + 1 == points.size();
      if (glm::length(to) < (last ? arrive : 2.0f)) {
        ++i;
        continue;
      }
      if (last && glm::length(to) < 3) rec->button("Run", false);
      const float input = (headingOf(to) - p.MyCamera->transform().eulerAngles().y) * kDeg2Rad;
      move(std::sin(input), std::cos(input));
      frame();
    }
    stop();
    frames(25);
    return glm::length(points.back() - flat(p.transform().position())) < arrive * 2;
  }

  // Drives the vehicle along the points at their speeds (m/s) by pure pursuit, until the last point
  // is passed or `done` says so.
  struct PathPoint {
    Vec2 at;
    float speed;
  };
  bool drive(Vehicle& v, const std::vector<PathPoint>& path, const std::function<bool()>& done = {},
             double timeout = 600) {
    const double until = now() + timeout;
    size_t i = 0;
    while (now() < until) {
      const Transform& t = v.transform();
      const Vec2 here = flat(t.position());
      // The nearest point ahead, then one a speed-dependent distance further on.
      while (i + 1 < path.size() && glm::length(path[i + 1].at - here) < glm::length(path[i].at - here)) ++i;
      if (i + 1 >= path.size() && glm::length(path.back().at - here) < 4) break;
      if (done && done()) break;
      const float look = 5 + 0.45f * v.Speed;
      size_t j = i;
      while (j + 1 < path.size() && glm::length(path[j].at - here) < look) ++j;
      const Vec2 aim = path[j].at - here;
      const float alpha = deltaAngle(headingOf(flat(t.forward())), headingOf(aim));
      const float wheelbase = 2.5f;
      const float steer =
          std::atan2(2 * wheelbase * std::sin(alpha * kDeg2Rad), std::max(look, 1.0f)) * kRad2Deg / v.WheelAngleMax;
      const float want = path[i].speed;
      const float err = want - v.Speed;
      // Throttle toward the speed wanted; well above it, the brake.
      const bool brake = err < -2;
      rec->button("Next", brake);
      move(steer, brake ? 0 : clampf(0.35f * err + 0.15f, 0, 1));
      frame();
    }
    stop();
    return now() < until;
  }

  // Waits until the condition holds, or the time is up.
  bool waitFor(const std::function<bool()>& ok, double timeout) {
    const double until = now() + timeout;
    while (!ok() && now() < until) frame();
    return ok();
  }
};

float rollOf(const Transform& t) { return deltaAngle(0, t.eulerAngles().z); }

// Steering round a loop: per metre off the lane's centre, per m/s off its sideways drift.
constexpr float kLoopAcrossGain = 0.15f;
constexpr float kLoopSidewaysGain = 0.08f;

// Where a point lies on a loop: across it (m, from the entry lane's centre), and how far round
// (radians, 0 at the entry, 2 pi at the exit).
struct LoopPlace {
  float across = 0;
  float around = 0;
};
struct LoopFrame {
  Vec3 origin{0};
  Quat rotation{1, 0, 0, 0};
  float radius = 7;
  float shift = 5;  // m across over the whole turn
  LoopPlace place(Vec3 p, float lastAround) const {
    const Vec3 l = inverse(rotation) * (p - origin);
    float a = std::atan2(l.z, radius - l.y);
    if (a < 0) a += 2 * kPi;
    // Before the entry and after the exit the angle reads near 2 pi and 0: keep it going one way.
    if (lastAround < 0.5f && a > 5) a = 0;
    if (lastAround > 5.5f && a < 1) a = 2 * kPi;
    return {l.x, a};
  }
  Vec3 right() const { return rotation * axis::right; }
  Vec3 forward() const { return rotation * axis::forward; }
};

// Rides the motorcycle round a loop, keeping it on the lane that winds across the track.
bool rideLoop(Tour& t, Vehicle& bike, const LoopFrame& loop) {
  float around = 0, worst = 0;
  bool entered = false;
  for (int f = 0; f < 600; ++f) {
    const Vec3 p = bike.transform().position();
    const LoopPlace at = loop.place(p, around);
    around = at.around;
    if (around > 0.05f) entered = true;
    if (entered && around >= 2 * kPi - 1e-3f && p.y - loop.origin.y < 0.5f) {
      std::printf("  round the loop at most %.2f m off its lane's centre, out at %.1f m/s\n", worst, bike.Speed);
      return true;
    }
    const float wantAcross = loop.shift * around / (2 * kPi);
    if (entered) worst = std::max(worst, std::abs(wantAcross - at.across));
    const Vec3 v = bike.rb->velocity();
    const float sideways = dot(v, loop.right());
    const float wantSideways = entered ? loop.shift / (2 * kPi) * bike.Speed / loop.radius : 0;
    const float steer = kLoopAcrossGain * (wantAcross - at.across) + kLoopSidewaysGain * (wantSideways - sideways);
    t.move(steer, bike.Speed < 22 ? 1 : 0.3f);
    t.frame();
    if (!bike.IsOn) return false;
  }
  return false;
}

// --- the tour -----------------------------------------------------------------------------------

// The ring road's right-hand lane for one way round, from the sample nearest `from` for `metres`,
// at cruising speed (profile() slows the path for its curves).
std::vector<Tour::PathPoint> ringLane(Vec2 from, bool anticlockwise, float metres) {
  constexpr float kLane = 2.75f;  // m from the centre line: the right-hand lane
  constexpr float kCruise = 27;   // m/s on the straights
  constexpr float kSpacing = 2;   // m between samples
  const content::RoadPieceSettings& ring = content::hubLayout().ringRoad;
  std::vector<content::PathSample> samples = content::samplePath(ring.path, kSpacing);
  samples.pop_back();  // the end is the start again
  const size_t n = samples.size();
  size_t at = 0;
  for (size_t i = 0; i < n; ++i)
    if (glm::length(samples[i].point - from) < glm::length(samples[at].point - from)) at = i;
  std::vector<Tour::PathPoint> lane;
  const int steps = static_cast<int>(metres / kSpacing);
  for (int k = 0; k < steps; ++k) {
    const size_t i = anticlockwise ? (at + static_cast<size_t>(k)) % n : (at + n - static_cast<size_t>(k) % n) % n;
    const Vec2 dir = anticlockwise ? samples[i].direction : -samples[i].direction;
    lane.push_back({samples[i].point + content::rightOf(dir) * kLane, kCruise});
  }
  return lane;
}

// Slows the path for its curves (the turn over a few points either side) and brakes for them in
// time, the speeds it has being the most wanted.
void profile(std::vector<Tour::PathPoint>& path) {
  constexpr float kSideGrip = 5;  // m/s^2 of cornering taken
  constexpr float kBraking = 4;   // m/s^2 of braking before a curve
  constexpr size_t kWindow = 4;   // points either side
  for (size_t k = kWindow; k + kWindow < path.size(); ++k) {
    const Vec2 a = path[k].at - path[k - kWindow].at, b = path[k + kWindow].at - path[k].at;
    const float turn = std::abs(deltaAngle(headingOf(a), headingOf(b))) * kDeg2Rad;
    if (turn < 1e-3f) continue;
    const float radius = (glm::length(a) + glm::length(b)) * 0.5f / turn;
    path[k].speed = std::min(path[k].speed, std::max(4.0f, std::sqrt(kSideGrip * radius)));
  }
  for (size_t k = path.size() - 1; k-- > 0;) {
    const float gap = glm::length(path[k + 1].at - path[k].at);
    path[k].speed = std::min(path[k].speed, std::sqrt(path[k + 1].speed * path[k + 1].speed + 2 * kBraking * gap));
  }
}

std::vector<Tour::PathPoint> route(std::initializer_list<std::pair<Vec2, float>> points) {
  std::vector<Tour::PathPoint> out;
  for (auto& [at, speed] : points) {
    if (!out.empty()) {
      // Points every two metres, so the pursuit looks ahead along the way.
      const Vec2 from = out.back().at;
      const int n = static_cast<int>(glm::length(at - from) / 2);
      for (int k = 1; k < n; ++k)
        out.push_back({from + (at - from) * (static_cast<float>(k) / static_cast<float>(n)), speed});
    }
    out.push_back({at, speed});
  }
  return out;
}

void append(std::vector<Tour::PathPoint>& a, const std::vector<Tour::PathPoint>& b) {
  a.insert(a.end(), b.begin(), b.end());
}

bool check(bool ok, const char* what) {
  std::printf("%s: %s\n", what, ok ? "done" : "FAILED");
  return ok;
}

int recordTour(const std::string& file) {
  RuntimeOptions o;
  o.headless = true;
  o.dataDir = std::filesystem::temp_directory_path() / "dastrova-vehicle-tour";
  std::filesystem::remove_all(o.dataDir);
  Tour t(o);
  content::registerScenes(t.rt.scenes());
  addAudio(t.rt);
  t.rec = &t.rt.addSystem(std::make_unique<Recorder>(t.rt.input()));
  t.rt.loadSceneNow("Hub");
  t.frames(50);
  ThirdPersonController& p = t.player();
  Vehicle& car = t.vehicle(content::kKitCarName);
  Vehicle& bike = t.vehicle(content::kKitMotorcycleName);
  const Vec2 carAt = flat(car.transform().position()), bikeAt = flat(bike.transform().position());
  bool ok = true;

  // On foot from the spawn point by the streets to the car park, up to the car's door.
  t.rec->comment("On foot from the spawn point up Main Street and along the ring road to the kit car's door.");
  ok &= check(t.walk({{-22, -138},
                      {-8, -124},
                      {-2.5f, -112},
                      {-2.5f, 100},
                      {-2.5f, 200},
                      {-8, 218},
                      {carAt.x + 2.5f, 218},
                      {carAt.x + 1.3f, carAt.y - 0.5f}}),
              "walk to the car");
  ok &= check(p.ToEnterVehicle && p.VehicleInArea.get() == &car, "at the car");
  t.rec->comment("F: in the car.");
  t.pressInteract();
  ok &= check(t.waitFor([&] { return car.IsOn; }, 1), "in the car");

  // Out of the car park onto the ring road, one lap anticlockwise and on round to the south
  // straight, then north over the grass to the ramp park and at the kicker with the left wheels.
  t.rec->comment("Out of the car park and a lap of the ring road.");
  const content::RoadPieceSettings& ring = content::hubLayout().ringRoad;
  const float ringMetres = ring.path.length();
  std::vector<Tour::PathPoint> lap = route({{carAt, 6}, {carAt + Vec2(0, -12), 6}, {Vec2(carAt.x - 6, 212.75f), 8}});
  append(lap, ringLane(Vec2(carAt.x - 8, 212.75f), true, ringMetres + 740));
  append(lap, route({{Vec2(-222, -282.75f), 12},
                     {Vec2(-212, -275), 8},
                     {Vec2(-210, -262), 10},
                     {Vec2(-206, -222), 10},
                     {Vec2(-198, -204), 12},
                     {Vec2(-186, -200.8f), 26},
                     {Vec2(-121.5f, -200.8f), 26},
                     {Vec2(-60, -200.8f), 26}}));
  profile(lap);
  bool lapDone = false, ramp = false;
  float travelled = 0;
  Vec3 last = car.transform().position();
  ok &= check(t.drive(car, lap,
                      [&] {
                        const Vec3 here = car.transform().position();
                        travelled += distance(here, last);
                        last = here;
                        if (travelled > ringMetres + 60 && !lapDone) {
                          lapDone = true;
                          t.rec->comment("A lap done; on to the ramp park.");
                        }
                        if (lapDone && here.z > -230 && !ramp) {
                          ramp = true;
                          t.rec->comment("At the kicker ramp with one side: the car rolls and turns itself upright.");
                        }
                        return car.IsOverturned;
                      }),
              "lap of the ring road, and at the ramp");
  ok &= check(lapDone && ramp, "whole lap, then the ramp park");
  bool overturned = car.IsOverturned;
  t.stop();
  t.rec->button("Next", true);  // the brake, while it rolls and rights itself
  ok &=
      check(t.waitFor(
                [&] {
                  overturned |= car.IsOverturned;
                  return overturned && !car.IsOverturned && std::abs(rollOf(car.transform())) < 10 && car.Speed < 0.3f;
                },
                20),
            "rolled and upright again");
  t.frames(25);
  t.rec->button("Next", false);

  t.rec->comment("F: out beside the car, and back in.");
  t.pressInteract();
  ok &= check(t.waitFor([&] { return !p.IsDriving; }, 1), "out of the car");
  t.frames(75);
  t.pressInteract();
  ok &= check(t.waitFor([&] { return car.IsOn; }, 1), "back in");

  // Back to the car park the other way round the ring.
  t.rec->comment("Back to the car park the other way round the ring road.");
  // South to the ring road's south straight, west and round the other way to the north straight.
  const Vec2 after = flat(car.transform().position());
  std::vector<Tour::PathPoint> back = route({{after, 8}, {Vec2(after.x, -250), 10}, {Vec2(after.x - 12, -277.25f), 8}});
  for (const Tour::PathPoint& q : ringLane(Vec2(after.x - 16, -277.25f), false, 1400)) {
    if (q.at.y > 200 && q.at.x > carAt.x - 22) break;
    back.push_back(q);
  }
  append(back, route({{Vec2(carAt.x - 16, 207.25f), 8}, {Vec2(carAt.x + 2, 214), 5}, {Vec2(carAt.x + 2, 228), 4}}));
  profile(back);
  ok &= check(t.drive(car, back), "back at the car park");
  t.rec->button("Next", true);
  ok &= check(t.waitFor([&] { return car.Speed < 0.2f; }, 5), "stopped");
  t.rec->button("Next", false);
  t.rec->comment("F: out, and over to the kit motorcycle. F: on it.");
  t.pressInteract();
  ok &= check(t.waitFor([&] { return !p.IsDriving; }, 1), "out of the car again");
  t.frames(25);
  ok &= check(t.walk({{bikeAt.x + 3, bikeAt.y - 3}, {bikeAt.x + 0.8f, bikeAt.y - 0.3f}}), "walk to the motorcycle");
  ok &= check(p.VehicleInArea.get() == &bike, "at the motorcycle");
  t.pressInteract();
  ok &= check(t.waitFor([&] { return bike.IsOn; }, 1), "on the motorcycle");

  // By the ring road and Main Street to the stunt pad, round at its west end and at the loop.
  t.rec->comment("By the ring road and Main Street to the stunt pad, and over the loop.");
  const content::LoopSettings& loop = content::hubLayout().loop;
  const Vec2 entry(loop.position.x, loop.position.z);
  std::vector<Tour::PathPoint> toLoop = route({{bikeAt, 6},
                                               {bikeAt + Vec2(0, -14), 6},
                                               {Vec2(bikeAt.x + 8, 207.25f), 10},
                                               {Vec2(-10, 207.25f), 20},
                                               {Vec2(-2.5f, 198), 8},
                                               {Vec2(-2.5f, -30), 20},
                                               {Vec2(-6, -45), 8},
                                               {Vec2(-40, -46), 12},
                                               {Vec2(-96, -46), 10},
                                               {Vec2(-104, -51), 7},
                                               {Vec2(-98, entry.y), 8},
                                               {entry - Vec2(6, 0), 23}});
  profile(toLoop);
  ok &= check(t.drive(bike, toLoop), "at the loop");
  LoopFrame frame;
  frame.origin = loop.position;
  frame.rotation = euler(0, loop.yawDegrees, 0);
  frame.radius = loop.radius;
  frame.shift = loop.width + 0.5f;
  ok &= check(rideLoop(t, bike, frame), "over the loop");
  t.rec->comment("Brake.");
  t.stop();
  t.rec->button("Next", true);
  ok &= check(t.waitFor([&] { return bike.Speed < 0.5f; }, 10), "stopped after the loop");
  t.rec->button("Next", false);
  t.frames(50);

  std::ofstream out(file, std::ios::trunc);
  out << "# The kit vehicles' tour of the Hub, recorded by tools/VehicleTourRecorder.cpp (record_vehicle_tour):\n"
         "# on foot to the kit car in the car park, F, a lap of the ring road, a roll on the ramp park's kicker\n"
         "# and the car turning itself upright, F out beside it and back in, back to the car park, F, a few\n"
         "# steps to the kit motorcycle, F, and over the loop. Replays only at the frame time it was recorded at:\n"
         "#   dastrova --headless --scene Hub --dt 0.02 --data-dir EMPTY --frames "
      << static_cast<long>(t.now() / kDt + 0.5) + 1
      << " --script content/vehicles/HubVehicleTour.script \\\n"
         "#     --inspect Player,KitCar,KitMotorcycle --report-every 1 --report tour.json\n"
      << t.rec->text();
  std::printf("%.1f s of play, %s\n", t.now(), ok ? "all done" : "SOMETHING FAILED");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_vehicle_tour FILE\n");
    return 2;
  }
  return recordTour(argv[1]);
}
