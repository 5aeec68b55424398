/*
 * Drives a ridden bike frame by frame and prints wheel, engine and body readings for a person to
 * read. Neither test asserts anything. One holds full throttle for 1500 frames; the other
 * accelerates to 100, releases the throttle and holds Jump until the speed falls to 1 or 900
 * frames pass.
 */
#include <cstdio>
#include "BikeFixture.h"
using namespace engine;
using bike_test::BikeFixture;
struct Probe : BikeFixture {};
TEST_F(Probe, Throttle) {
  buildRidden();
  axis("Vertical", 1);
  for (int i = 0; i < 1500; ++i) {
    frames(1);
    // Prints every 25th frame, but each one from 541 to 599, which the time column shows as 10.84
    // s to 12.00 s.
    if (i % 25 == 0 || (i > 540 && i < 600)) {
      WheelHit h; rear().getGroundHit(h);
      std::printf("vy %.2f w %.2f c %.3f/%.3f ", body().velocity().y, body().angularVelocity().x, 0.f, 0.f);
      std::printf("t %.2f spd %.1f g %d mrpm %.0f want %.0f rr %.0f fr %.0f mt %.0f slip %.2f N %.0f Nf %.0f pitch %.1f y %.3f\n", (i+1)*0.02, bike->speed, bike->currentGear,
        bike->motorRPM, bike->wantedRPM, rear().rpm(), front().rpm(), rear().motorTorque, h.forwardSlip, h.force, [&]{WheelHit f; front().getGroundHit(f); return f.force;}(),
        eulerAngles(moto->transform().rotation()).x, moto->transform().position().y);
    }
  }
}
TEST_F(Probe, Brake) {
  buildRidden();
  axis("Vertical", 1);
  while (bike->speed < 100) frames(1);
  axis("Vertical", 0);
  button("Jump", true);
  for (int i = 0; i < 900 && bike->speed > 1; ++i) {
    frames(1);
    if (i % 25 == 0) {
      WheelHit h; rear().getGroundHit(h); WheelHit f; front().getGroundHit(f);
      std::printf("t %.1f spd %.1f g %d rr %.0f fr %.0f rbt %.0f fbt %.0f slipR %.2f slipF %.2f N %.0f Nf %.0f slip %.2f\n", (i+1)*0.02, bike->speed, bike->currentGear,
        rear().rpm(), front().rpm(), rear().brakeTorque, front().brakeTorque, h.forwardSlip, f.forwardSlip, h.force, f.force, bike->slip);
    }
  }
}
