// A walk across the Hub from the spawn point to the landing at the top of the stairs: over the
// parking lot, the grass and the town square, and up ten steps, steered like a player would.

#include <cmath>

#include "OnFootFixture.h"
#include "content/hub/HubLayout.h"
#include "content/hub/HubScene.h"

namespace onfoot {

TEST_F(OnFootTest, WalkFromTheSpawnUpTheStairsToTheMark) {
  rt.loadSceneNow("HubOnFoot", [](Scene& s) {
    content::buildHub(s);
    content::addPlayerCharacter(s);
    content::addOnFootHud(s, false);
  });
  frames(30);
  ThirdPersonController& c = player();
  SceneObject* mark = rt.scene().find(content::kWalkMarkName);
  ASSERT_TRUE(mark);
  const Vec3 goal = mark->transform().position();
  ASSERT_TRUE(c.MyCamera);

  // Steer toward the mark relative to the camera's heading, as the stick would.
  float distance = 1e9f, highest = -1e9f;
  bool liftedOntoAStep = false, footstep = false;
  for (int frame = 0; frame < 60 * 60 && distance > 0.6f; ++frame) {
    const Vec3 p = c.transform().position();
    const Vec3 to = goal - p;
    distance = glm::length(Vec2(to.x, to.z));
    const float wanted = std::atan2(to.x, to.z) * kRad2Deg;
    const float input = (wanted - c.MyCamera->transform().eulerAngles().y) * kDeg2Rad;
    axis("Horizontal", std::sin(input));
    axis("Vertical", std::cos(input));
    frames(1);
    highest = std::max(highest, p.y);
    liftedOntoAStep |= c.AdjustHeight;
    footstep |= !c.AudioS->voices().empty();
  }
  axis("Horizontal", 0);
  axis("Vertical", 0);
  EXPECT_LT(distance, 0.6f);
  EXPECT_TRUE(liftedOntoAStep);
  EXPECT_TRUE(footstep);
  seconds(1);
  EXPECT_NEAR(c.transform().position().y, goal.y, 0.1f);  // standing on the landing
  EXPECT_TRUE(c.IsGrounded);
  EXPECT_FALSE(c.IsMoving);
  for (auto& line : rt.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(OnFootTest, UpTheSlideStairsAndDownTheSlopeSliding) {
  const content::StairsSettings& st = content::hubLayout().slideStairs;
  rt.loadSceneNow("HubSlide", [&](Scene& s) {
    content::buildHub(s);
    content::addPlayerCharacter(s, st.position + Vec3(0, 0, 1), euler(0, st.yawDegrees, 0));
    content::addOnFootHud(s, false);
  });
  frames(30);
  ThirdPersonController& c = player();
  const float camYaw = c.MyCamera->transform().eulerAngles().y;
  // Straight south, the way the stairs climb.
  const float input = (st.yawDegrees - camYaw) * kDeg2Rad;
  axis("Horizontal", 0.5f * std::sin(input));
  axis("Vertical", 0.5f * std::cos(input));
  float highest = -1e9f;
  bool slid = false;
  // Past the foot of the slope, a couple of metres onto the ramp park.
  const float beyondTheSlope = st.position.z - 16;
  for (int frame = 0; frame < 60 * 40 && c.transform().position().z > beyondTheSlope; ++frame) {
    frames(1);
    highest = std::max(highest, c.transform().position().y);
    slid |= c.IsSliding;
  }
  EXPECT_LT(c.transform().position().z, beyondTheSlope);
  axis("Horizontal", 0);
  axis("Vertical", 0);
  EXPECT_GT(highest, st.position.y + st.totalHeight() - 0.05f);  // reached the top
  EXPECT_TRUE(slid);
  seconds(2);
  EXPECT_NEAR(c.transform().position().y, st.position.y, 0.1f);  // down on the ramp park again
  EXPECT_TRUE(c.IsGrounded);
}

}  // namespace onfoot
