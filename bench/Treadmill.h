#pragma once
// Ground that never ends, for benchmarks of vehicles under way: once a vehicle has run a whole
// span past the start of its stretch it is carried back by that span and onto the stretch's
// centre line, heading and velocity untouched, so every step meets the same ground however many
// iterations a benchmark runs.

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace bench {

class Treadmill {
 public:
  // The stretch starts at `start` and runs `span` metres along the level `direction`.
  Treadmill(engine::Vec3 start, engine::Vec3 direction, float span)
      : start_(start), direction_(engine::normalized(direction)), span_(span) {}

  // How far along the stretch a point is (m).
  float along(engine::Vec3 p) const { return engine::dot(p - start_, direction_); }
  // The shift that brings a point at `p` back onto the stretch (zero while it is on it).
  engine::Vec3 shiftFor(engine::Vec3 p) const {
    if (along(p) <= span_) return engine::Vec3(0);
    engine::Vec3 off = p - start_ - direction_ * along(p);
    return -direction_ * span_ - engine::Vec3(off.x, 0, off.z);
  }

  // Carries a root object (with everything under it) back when it has run off the stretch.
  void keep(engine::Transform& vehicle) {
    engine::Vec3 shift = shiftFor(vehicle.position());
    if (shift == engine::Vec3(0)) return;
    vehicle.setPosition(vehicle.position() + shift);
    ++laps_;
  }
  // Counts the shifts of a vehicle moved by hand (raw Bullet bodies).
  void countLap() { ++laps_; }
  int laps() const { return laps_; }

 private:
  engine::Vec3 start_, direction_;
  float span_;    // m
  int laps_ = 0;  // times the vehicle was carried back
};

}  // namespace bench
