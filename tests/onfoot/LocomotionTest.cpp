// Locomotion: the moving flag, speed-factor targets, slope sliding, step correction, curved
// movement and footsteps.

#include <cmath>

#include "OnFootFixture.h"
#include "content/sounds/Sounds.h"
#include "engine/core/Time.h"
#include "game/character/pending/Weapon.h"

namespace onfoot {

namespace {

// A slab tilted about x whose top face passes through kOnSlope, clear of the flat ground.
constexpr Vec3 kOnSlope{0, 1, 0};
void slopeThrough(Scene& s, float degrees) {
  const Quat tilt = euler(-degrees, 0, 0);
  const float halfThickness = 0.5f;
  slab(s, "Slope", kOnSlope - (tilt * axis::up) * halfThickness, Vec3(6, 2 * halfThickness, 6), "Concrete", "Terrain",
       tilt);
}

float runFactor(ThirdPersonController& c, int steps) {
  for (int i = 0; i < steps; ++i) c.Movement();
  return c.VelocityMultiplier;
}

}  // namespace

TEST_F(OnFootTest, TinyInputNeitherStartsNorStopsMoving) {
  ThirdPersonController& c = byHand();
  struct Case {
    bool before;
    float vertical, horizontal;
    bool after;
  } cases[] = {
      {true, 0.01f, 0, true},   {false, 0.01f, 0, false}, {true, 0, -0.01f, true}, {false, -0.01f, 0.01f, false},
      {false, 0.011f, 0, true}, {false, 0, -0.02f, true}, {true, 0, 0, false},
  };
  for (const Case& k : cases) {
    c.IsMoving = k.before;
    c.VerticalY = k.vertical;
    c.HorizontalX = k.horizontal;
    c.Movement();
    EXPECT_EQ(c.IsMoving, k.after) << k.vertical << " " << k.horizontal << " from " << k.before;
  }
  // A walker whose input fades to 0.01 keeps walking along its direction frame.
  c.IsMoving = true;
  c.VerticalY = 0.01f;
  c.HorizontalX = 0;
  EXPECT_NEAR(runFactor(c, 300), 0.5f, 1e-3f);
  EXPECT_NEAR(c.rb->velocity().z, 0.5f * c.Speed, 1e-2f);
}

TEST_F(OnFootTest, SpeedFactorTargetsOnFlatGroundAndOnA40DegreeSlope) {
  struct Case {
    float slope;
    bool armed, running;
    float target;
  } cases[] = {
      {0, false, true, 1.5f},   {0, true, true, 1},      {0, false, false, 0.5f},
      {0, true, false, 0.5f},   {40, false, true, 0.5f}, {40, true, true, 1 - 40.0f / 90},
      {40, false, false, 0.4f}, {40, true, false, 0.4f},
  };
  for (const Case& k : cases) {
    build(kOnSlope + Vec3(0, 0.05f, 0), [&](Scene& s) {
      slopeThrough(s, k.slope);
      s.createObject("Rifle").addComponent<game::Weapon>();
    });
    ThirdPersonController& c = byHand();
    c.IsArmed = k.armed;
    if (k.armed) c.WeaponInUse = rt.scene().find("Rifle")->getComponent<game::Weapon>();
    c.IsGrounded = true;
    c.IsRunning = k.running;
    c.VerticalY = 1;
    EXPECT_NEAR(runFactor(c, 600), k.target, 2e-3f) << k.slope << " armed " << k.armed << " running " << k.running;
    EXPECT_NEAR(c.GroundAngle, k.slope, 0.1f);
  }
}

TEST_F(OnFootTest, SteepGroundStartsSlidingThenGainsGravityEveryStep) {
  build(kOnSlope + Vec3(0, 0.05f, 0), [](Scene& s) { slopeThrough(s, 50); });
  ThirdPersonController& c = byHand();
  const float dt = Time::deltaTime();
  const float g = physics().gravity().y;
  c.rb->setVelocity(Vec3(0.2f, 0, 0.1f));
  c.SlopeSlide();
  EXPECT_TRUE(c.IsSliding);
  EXPECT_NEAR(c.GroundAngle, 50, 0.1f);
  EXPECT_EQ(c.SlidingVelocity, 0);
  EXPECT_NEAR(c.rb->velocity().y, 0, 1e-5f);  // the first step only starts the slide
  for (int step = 1; step <= 3; ++step) {
    c.SlopeSlide();
    EXPECT_NEAR(c.SlidingVelocity, g * dt * static_cast<float>(step), 1e-4f);
    EXPECT_NEAR(c.rb->velocity().y, c.SlidingVelocity, 1e-4f);
    EXPECT_NEAR(c.rb->velocity().x, 0.2f, 1e-4f);  // only the vertical part is replaced
  }
  // Back on gentle ground the slide ends.
  c.transform().setPosition(Vec3(10, 0.05f, 10));
  c.SlopeSlide();
  EXPECT_FALSE(c.IsSliding);
}

TEST_F(OnFootTest, NoGroundUnderTheProbeKeepsTheLastAngleForTheTargets) {
  ThirdPersonController& c = byHand();
  c.transform().setPosition(Vec3(0, 3, 0));
  c.GroundAngle = 30;
  c.IsSliding = true;
  c.SlopeSlide();
  EXPECT_EQ(c.GroundAngle, 30);
  EXPECT_TRUE(c.IsSliding);
  c.IsGrounded = true;
  c.VerticalY = 1;
  EXPECT_NEAR(runFactor(c, 600), 0.5f - 30.0f / 400, 2e-3f);
}

TEST_F(OnFootTest, KerbAheadLiftsTheWalkerButNotOneStandingStill) {
  build(Vec3(0, 0, -2), [](Scene& s) { slab(s, "Kerb", Vec3(0, 0.1f, 1.7f), Vec3(4, 0.2f, 3)); });
  ThirdPersonController& c = byHand();
  c.transform().setPosition(Vec3(0));
  c.IsGrounded = true;
  c.IsMoving = true;
  c.VelocityMultiplier = 0.5f;
  const float dt = Time::deltaTime();
  c.StepCorrect();
  ASSERT_TRUE(c.AdjustHeight);
  EXPECT_NEAR(c.Step_Hit.point.y, 0.2f, 1e-3f);
  EXPECT_NEAR(c.Step_Hit.point.z, c.ForwardStepOffset, 1e-3f);
  // Toward 0.3 m above the kerb's hit point, at 3 x speed factor per second.
  const Vec3 target = c.Step_Hit.point + Vec3(0, c.ForwardStepOffset, 0);
  const Vec3 expected = target * (3 * 0.5f * dt);
  EXPECT_NEAR(c.transform().position().y, expected.y, 1e-4f);
  EXPECT_NEAR(c.transform().position().z, expected.z, 1e-4f);
  const float faster = c.transform().position().y;

  // Standing still with the speed factor run down: the lift stays set but moves nothing.
  c.IsMoving = false;
  c.VelocityMultiplier = 0;
  const Vec3 before = c.transform().position();
  for (int i = 0; i < 10; ++i) c.StepCorrect();
  EXPECT_TRUE(c.AdjustHeight);
  EXPECT_EQ(c.transform().position(), before);
  EXPECT_GT(faster, 0);
}

TEST_F(OnFootTest, WalkingOffALedgePressesDownOnlyWhenTheFloorIsLower) {
  struct Case {
    float ledge;  // metres the character stands above the floor ahead
    bool pressed;
  } cases[] = {{0.3f, true}, {0.04f, false}, {0, false}};
  for (const Case& k : cases) {
    build(Vec3(0, k.ledge, -1), [&](Scene& s) {
      if (k.ledge > 0) slab(s, "Ledge", Vec3(0, k.ledge / 2, -2.9f), Vec3(4, k.ledge, 6));
    });
    ThirdPersonController& c = byHand();
    c.transform().setPosition(Vec3(0, k.ledge, 0));
    c.rb->setVelocity(Vec3(0));
    c.IsGrounded = true;
    c.IsMoving = true;
    c.StepCorrect();
    const float expected = k.pressed ? -10 / c.rb->mass : 0;
    EXPECT_NEAR(c.rb->velocity().y, expected, 1e-4f) << k.ledge;
    c.IsMoving = false;
    c.rb->setVelocity(Vec3(0));
    c.StepCorrect();
    EXPECT_NEAR(c.rb->velocity().y, 0, 1e-6f) << "standing still " << k.ledge;
  }
}

// Trigger volumes on the ground layers (a welcome zone, a boarding volume) are not there to the
// ground box, the wall ray or the step probes.
TEST_F(OnFootTest, TriggerVolumesAreNeitherGroundNorWallNorStep) {
  auto trigger = [](Scene& s, const char* name, Vec3 centre, Vec3 size) {
    SceneObject& o = slab(s, name, centre, size, "Untagged", "Default");
    o.getComponent<BoxCollider>()->isTrigger = true;
  };
  ThirdPersonController& c = build(Vec3(0), [&](Scene& s) {
    trigger(s, "WelcomeZone", Vec3(0, 1.8f, 0), Vec3(6, 3, 6));  // from 0.3 m up to 3.3 m
    trigger(s, "TriggerKerb", Vec3(0, 0.1f, 6), Vec3(4, 0.2f, 1));
    trigger(s, "TriggerWall", Vec3(0, 1.5f, 9), Vec3(4, 3, 0.3f));
  });
  frames(10);
  press("Jump");
  int airborneAboveTheZoneFloor = 0;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    if (c.transform().position().y < 0.35f) continue;
    ++airborneAboveTheZoneFloor;
    EXPECT_FALSE(c.IsGrounded) << "at " << c.transform().position().y << " m";
  }
  EXPECT_GT(airborneAboveTheZoneFloor, 20);
  seconds(2);
  axis("Vertical", 1);
  for (int i = 0; i < 600 && c.transform().position().z < 11; ++i) {
    frames(1);
    EXPECT_FALSE(c.WallInFront);
    EXPECT_FALSE(c.AdjustHeight);
  }
  EXPECT_GT(c.transform().position().z, 11);
  EXPECT_NEAR(c.transform().position().y, 0, 0.02f);
}

TEST_F(OnFootTest, CurvedMovementFollowsTheTurningBodyStraightFollowsTheInput) {
  for (bool curved : {true, false}) {
    build();
    ThirdPersonController& c = player();
    c.CurvedMovement = curved;
    axis("Horizontal", 1);  // east, with the camera looking north
    seconds(0.25);
    const Vec3 v = c.rb->velocity();
    const float speed = glm::length(Vec2(v.x, v.z));
    ASSERT_GT(speed, 0.3f);
    EXPECT_GT(v.x, 0);
    if (curved)
      EXPECT_GT(v.z, 0.3f * speed);  // still heading mostly where the body faces
    else
      EXPECT_LT(std::abs(v.z), 0.05f * speed);
    // Either way the body ends up facing the input.
    seconds(2);
    EXPECT_NEAR(c.transform().eulerAngles().y, 90, 1);
    axis("Horizontal", 0);
  }
}

TEST_F(OnFootTest, FootstepPlaysOneClipOfEveryEntryOfTheGroundsTag) {
  ThirdPersonController& c = byHand();
  using content::Surface;
  namespace snd = content::sounds;
  const auto concrete0 = snd::footstep(Surface::Concrete, 0), concrete1 = snd::footstep(Surface::Concrete, 1),
             grass = snd::footstep(Surface::Grass, 0), wood = snd::footstep(Surface::Wood, 0);
  auto entry = [](const char* tag, std::vector<std::shared_ptr<AudioClip>> clips) {
    ThirdPersonController::FootstepAudios e;
    e.SurfaceTag = tag;
    e.AudioClips = std::move(clips);
    return e;
  };
  c.FootstepAudioClips = {entry("Concrete", {concrete0, concrete1}), entry("Grass", {grass}),
                          entry("Concrete", {wood})};
  c.IsGrounded = true;
  c.CanMove = true;
  c.HorizontalX = 1;
  c.VelocityMultiplier = 1;

  c.currentFootstepTime = c.MaxFootstepTime;
  c.FootstepsTimer();
  std::vector<AudioSource::Voice> voices = c.AudioS->voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_TRUE(voices[0].clip == concrete0 || voices[0].clip == concrete1);
  EXPECT_EQ(voices[1].clip, wood);
  EXPECT_EQ(c.currentFootstepTime, 0);

  // Half an interval later nothing is due.
  c.AudioS->stop();
  c.currentFootstepTime = c.MaxFootstepTime / 2 - 0.05f;
  c.FootstepsTimer();
  EXPECT_TRUE(c.AudioS->voices().empty());

  // No entry for the ground's tag: silence, and the step stays due.
  c.FootstepAudioClips = {entry("Grass", {grass})};
  c.currentFootstepTime = c.MaxFootstepTime;
  c.FootstepsTimer();
  EXPECT_TRUE(c.AudioS->voices().empty());
  EXPECT_GE(c.currentFootstepTime, c.MaxFootstepTime);

  // Input within 0.02 resets the timer.
  c.HorizontalX = 0.02f;
  c.FootstepsTimer();
  EXPECT_EQ(c.currentFootstepTime, 0);
}

}  // namespace onfoot
