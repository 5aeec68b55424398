// Getting on and off the motorbikes: the trigger flags, the switch between the on-foot and the
// riding sets, the exit pose, the buttons and F, teleporting, and the fall catcher.

#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/boarding/MotoBoardingInput.h"
#include "game/boarding/TelportToThis.h"
#include "tests/boarding/BoardingFixture.h"

using namespace engine;
using namespace boarding_test;

namespace {

// Stands in for the riding HUD: counts how often it is told to re-read its target.
struct HudProbe : Behaviour {
  int reads = 0;
  void SetTargett() { ++reads; }
  static void describe(Describer<HudProbe>& d) { d.op("SetTargett", &HudProbe::SetTargett); }
};

// The checks read pointers that the scene building sets, so a scene must be loaded before
// expectRiding is called.
struct Boarding : BoardingFixture {
  // Everything that shows whether bike n is ridden, checked as one unit.
  void expectRiding(int n, bool riding) {
    SCOPED_TRACE("Moto" + std::to_string(n) + (riding ? " ridden" : " parked"));
    Transform& t = moto(n).transform();
    EXPECT_EQ(bike(n).enabled(), riding);
    EXPECT_EQ(t.find("Sounds")->object().activeSelf(), riding);
    EXPECT_EQ(t.find("MainBody/BrakeLight")->object().activeSelf(), riding);
    EXPECT_EQ(bike(n).PlayerOnMoto->activeSelf(), riding);
    // The on-foot set and the riding set are exact opposites: one of the two is shown, never both
    // or neither.
    EXPECT_EQ(hud->activeSelf(), !riding);
    EXPECT_EQ(characterCamera->activeSelf(), !riding);
    EXPECT_EQ(boarding.ridingHud->activeSelf(), riding);
    EXPECT_EQ(boarding.follow->object().activeSelf(), riding);
    EXPECT_EQ(player->activeSelf(), !riding);
    // Compares against this bike only: after leaving, the character may have another parent or
    // none and the check still holds.
    EXPECT_EQ(player->transform().parent() == &t, riding);
  }
};

// The five bikes take their turns in one scene, so each starts from the state the one before it
// left behind.
TEST_F(Boarding, EachOfTheFiveBikesBoardsAndUnboardsTheSameWay) {
  build();
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("Moto" + std::to_string(n));
    standAtBike(n);
    // The bays are 6 m apart, so moving to bay n also has to clear the flag that the previous bay
    // raised again at the end of its turn.
    for (int m = 1; m <= 5; ++m) EXPECT_EQ(flag(m), m == n);
    EXPECT_TRUE(board(n).isStayTrigger);
    EXPECT_EQ(board(n).Playerr.get(), player);

    handler().ENTER_MOTO_BY_BUTTON();
    expectRiding(n, true);
    EXPECT_EQ(boarding.follow->playerCar.get(), &bike(n));
    EXPECT_EQ(Camera::allEnabled(rt.scene()).front()->transform().root().object().name(), "BikeCameraRig");
    // Hiding the character inside the trigger is not leaving it.
    frames(20);
    // The 20 frames are 0.4 s of physics steps with the character inactive, enough for a false
    // trigger exit to show.
    EXPECT_TRUE(flag(n));
    EXPECT_TRUE(board(n).isStayTrigger);

    handler().EXIT_MOTO_BY_BUTTON();
    expectRiding(n, false);
    EXPECT_LT(distance(player->transform().position(), moto(n).transform().find("ExitPoint")->position()), 1e-4f);
    // Read before another frame runs, so it is the exit call itself that clears the slot and the
    // stay state, not a trigger event.
    EXPECT_FALSE(flag(n));
    EXPECT_FALSE(board(n).isStayTrigger);
    // The exit point lies inside the bike's own volume: the next steps flag it again.
    frames(3);
    EXPECT_TRUE(flag(n));
    EXPECT_EQ(Camera::allEnabled(rt.scene()).front()->object().name(), "CharacterCamera");
  }
}

// Loads its own scene because build() waits 2.5 s, by which time the bikes have already settled
// and switched off.
TEST_F(Boarding, ABikeBoardedWhileItSettlesInItsBayStaysSwitchedOn) {
  rt.loadSceneNow("settling", [&](Scene& s) {
    // The box is 0.2 m thick about its origin, so the ground lies at y = 0.1. That is where the
    // extra 0.1 on the ride height comes from, and the character's 0.15 puts its feet 0.05 above
    // the ground.
    s.createObject("Ground").addComponent<BoxCollider>().size = Vec3(100, 0.2f, 100);
    s.instantiate(content::makeMotorbike("Moto1", Color::red()),
                  Vec3(0, content::motorbikeTuning().rideHeight + 0.1f, 0));
    player = &content::addPlayerCharacter(s, Vec3(0.9f, 0.15f, 0), Quat(1, 0, 0, 0));
    content::addOnFootHud(s, false);
    hud = s.find(content::kHudCanvasName);
    characterCamera = &s.createObject("CharacterCamera");
    characterCamera->addComponent<Camera>();
    boarding = content::addBoarding(s, {hud, characterCamera, makeRidingHud});
  });
  // The throttle held from the start leaves the parked bike in its place.
  rt.input().setScriptAxis("Vertical", 1);
  // Long enough for the trigger to flag the slot, yet well short of the 2.5 s that the fixture
  // allows for parking.
  seconds(0.5);
  ASSERT_TRUE(flag(1));
  EXPECT_LT(length(bike(1).myRigidbody->velocity()), 0.2f);
  handler().ENTER_MOTO_BY_BUTTON();
  // Together with the first half second this passes the parking time, so a switch-off still
  // pending from the settling would have struck by now. The throttle is still held, which is what
  // brings the speed above 20.
  seconds(3);
  EXPECT_TRUE(bike(1).enabled());
  EXPECT_TRUE(bike(1).activeControl);
  EXPECT_GT(bike(1).speed, 20);
}

TEST_F(Boarding, TheScenesRidingHudIsShownWhileRidingAndRereadsItsTargetOnEveryEnter) {
  HudProbe* probe = nullptr;
  // Must be set before build(), which hands the function to addBoarding while the scene loads.
  // Setting it later would leave boarding's own riding controls in place.
  makeRidingHud = [&](game::BikeCameraFallow&) {
    SceneObject& canvas = rt.scene().createObject("RidingHUD");
    probe = &canvas.addComponent<HudProbe>();
    return content::BoardingScene::RidingHud{&canvas, probe};
  };
  build();
  EXPECT_EQ(boarding.ridingHud->name(), "RidingHUD");
  EXPECT_NE(boarding.ridingHud->transform().find("BoardingButtons/ExitMotoButton"), nullptr);
  // Enter with no flag set boards nothing, but the HUD still re-reads.
  handler().ENTER_MOTO_BY_BUTTON();
  // A count of exactly one also shows that wiring the scene did not call the probe.
  EXPECT_EQ(probe->reads, 1);
  standAtBike(3);
  handler().ENTER_MOTO_BY_BUTTON();
  expectRiding(3, true);
  EXPECT_EQ(probe->reads, 2);
}

TEST_F(Boarding, AnUnknownNameTracksTheTriggerButNeverFlagsASlot) {
  build();
  // A number without a slot, a known name in the wrong case, and an empty name.
  for (const char* name : {"Moto9", "moto2", ""}) {
    SCOPED_TRACE(name);
    board(2).MotoName = name;
    standAtBike(2);
    EXPECT_TRUE(board(2).isStayTrigger);
    for (int m = 1; m <= 5; ++m) EXPECT_FALSE(flag(m));
    handler().ENTER_MOTO_BY_BUTTON();
    expectRiding(2, false);
    // Walks out of the volume so that the stay state falls and the next name starts from a fresh
    // trigger entry.
    standAt(Vec3(0, 0.05f, -10));
    EXPECT_FALSE(board(2).isStayTrigger);
  }
}

TEST_F(Boarding, LeavingAtAnExitPointOutsideTheTriggerClearsTheSlotUntilTheCharacterComesBack) {
  build();
  SceneObject& far = rt.scene().createObject("FarExit");
  // About 8 m from bike 1, so after the exit no trigger contact can raise the flag again, unlike
  // with the bike's own exit point.
  far.transform().setPosition(Vec3(2, 0.05f, -8));
  board(1).ExitMotoPos = &far.transform();
  standAtBike(1);
  handler().ENTER_MOTO_BY_BUTTON();
  frames(5);
  handler().EXIT_MOTO_BY_BUTTON();
  frames(5);
  EXPECT_FALSE(flag(1));
  EXPECT_FALSE(board(1).isStayTrigger);
  // Enter boards nothing, and EnterSho alone cannot board a bike the character left.
  handler().ENTER_MOTO_BY_BUTTON();
  board(1).EnterSho();
  expectRiding(1, false);
  standAtBike(1);
  EXPECT_TRUE(flag(1));
}

TEST_F(Boarding, LeavingPutsTheCharacterUprightFacingWorldForwardWhateverTheBikesHeading) {
  build();
  standAtBike(4);
  handler().ENTER_MOTO_BY_BUTTON();
  Quat turned = euler(12, 130, 25);
  // The rigid body and the transform get the same pose, so neither overwrites the other with the
  // old one on the next step.
  bike(4).myRigidbody->setRotation(turned);
  moto(4).transform().setRotation(turned);
  frames(1);
  // Taken after the frame and before leaving: the exit point moves with the tilted bike, and this
  // is the place the character should land.
  Vec3 exitAt = moto(4).transform().find("ExitPoint")->position();
  handler().EXIT_MOTO_BY_BUTTON();
  EXPECT_LT(angle(player->transform().rotation(), Quat(1, 0, 0, 0)), 0.01f);
  EXPECT_LT(length(player->transform().forward() - Vec3(0, 0, 1)), 1e-4f);
  // The character was a child of the bike while riding, so its scale is checked too after it is
  // detached.
  EXPECT_EQ(player->transform().localScale(), Vec3(1));
  EXPECT_LT(distance(player->transform().position(), exitAt), 1e-4f);
}

TEST_F(Boarding, WithTwoSlotsFlaggedEnterBoardsBothInSlotOrderAndTheCameraEndsOnTheHigher) {
  // Bike 4 parked right beside bike 2, so the character stands in both volumes.
  build([](Scene& s) {
    SceneObject& four = *s.find("Moto4");
    // Bike 2 stands at x = 6 and bike 4 moves to 7.8. The character at 6.9 is then 0.9 m from
    // both.
    four.transform().setPosition(s.find("Moto2")->transform().position() + Vec3(1.8f, 0, 0));
  });
  // Multiplying by (1, 0, 1) drops the bike's ride height, so the feet end up at 0.05 and not
  // above the street.
  standAt(moto(2).transform().position() * Vec3(1, 0, 1) + Vec3(0.9f, 0.05f, 0));
  ASSERT_TRUE(flag(2));
  ASSERT_TRUE(flag(4));
  handler().ENTER_MOTO_BY_BUTTON();
  EXPECT_TRUE(bike(2).enabled());
  EXPECT_TRUE(bike(4).enabled());
  EXPECT_EQ(boarding.follow->playerCar.get(), &bike(4));
  // The character can have only one parent, so the slot handled last keeps it, as it keeps the
  // camera.
  EXPECT_EQ(player->transform().parent(), &moto(4).transform());
}

TEST_F(Boarding, TeleportingABikeAtSpeedLeavesItAtRestAtTheTargetPose) {
  build();
  SceneObject& target = rt.scene().createObject("Target");
  target.transform().setPositionAndRotation(Vec3(40, 1, 300), euler(0, 90, 0));
  auto& teleport = target.addComponent<game::TelportToThis>();
  teleport.Player = boarding.follow;
  // Without a target motorbike nothing moves.
  teleport.Telport();

  standAtBike(3);
  handler().ENTER_MOTO_BY_BUTTON();
  RigidBody& body = *bike(3).myRigidbody;
  const Vec3 tunedInertia = body.inertiaTensor();
  // Gives the body speed and spin, so the zero checks after the teleport prove that both are
  // cleared.
  body.setVelocity(Vec3(0, 0, 30));
  body.setAngularVelocity(Vec3(0.5f, 2, 0));
  frames(1);
  teleport.Telport();
  // No frame runs between the teleport and these checks: transform and rigid body must both hold
  // the new pose at once, or one would lag a step behind.
  EXPECT_LT(distance(moto(3).transform().position(), Vec3(40, 1, 300)), 1e-4f);
  EXPECT_LT(distance(body.position(), Vec3(40, 1, 300)), 1e-4f);
  EXPECT_LT(angle(moto(3).transform().rotation(), euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(body.velocity(), Vec3(0));
  EXPECT_EQ(body.angularVelocity(), Vec3(0));
  EXPECT_TRUE(body.isSleeping());
  // The bike keeps its tuned inertia.
  EXPECT_EQ(body.inertiaTensor(), tunedInertia);
  frames(1);
  // One 0.02 s step of gravity adds about 0.2 m/s, so the limit allows the start of a fall but
  // none of the former 30 m/s.
  EXPECT_LT(length(body.velocity()), 0.5f);
}

TEST_F(Boarding, FGetsOnAtABikeAndOffWhileRidingWithAPromptOnFoot) {
  build();
  auto& input = *handler().getComponent<game::MotoBoardingInput>();
  // Away from every bike F does nothing.
  pressInteract();
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(bike(n).enabled());
  EXPECT_EQ(input.Prompt->text, "");

  // The prompt reads in the chosen language, Farsi until English is chosen.
  standAtBike(5);
  EXPECT_EQ(input.Prompt->text, "برای سوار شدن بر موتور [F] را بزنید");
  Prefs::setInt("Lang", 1);
  frames(1);
  EXPECT_EQ(input.Prompt->text, "Press [F] to ride the motorbike");
  EXPECT_FALSE(input.EnterButton->activeSelf());  // the desktop has no on-screen enter button
  pressInteract();
  expectRiding(5, true);
  EXPECT_EQ(input.Prompt->text, "");
  // The same button now gets off. pressInteract releases it for a frame each time, so this counts
  // as a new press and not as the old one held.
  pressInteract();
  expectRiding(5, false);
}

TEST_F(Boarding, TheTouchLayoutShowsTheEnterButtonAtABikeAndTheButtonsBoardAndLeave) {
  build([](Scene&) {}, /*mobile*/ true);
  auto& input = *handler().getComponent<game::MotoBoardingInput>();
  frames(1);
  // The mobile flag given to the HUD must reach all five bikes' controllers, not only the one that
  // is boarded.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(bike(n).controlMode, game::BikeControl::ControlMode::touch);
  EXPECT_FALSE(input.EnterButton->activeSelf());
  standAtBike(2);
  EXPECT_TRUE(input.EnterButton->activeSelf());
  EXPECT_EQ(input.Prompt->text, "");
  // Goes through the named on-screen button instead of calling the handler, so the button's wiring
  // is tested as well. Press and release are queued together and the two frames let them be
  // handled.
  rt.input().queueUiPress({"EnterMotoButton", true});
  rt.input().queueUiPress({"EnterMotoButton", false});
  frames(2);
  expectRiding(2, true);
  EXPECT_FALSE(input.EnterButton->activeSelf());
  rt.input().queueUiPress({"ExitMotoButton", true});
  rt.input().queueUiPress({"ExitMotoButton", false});
  frames(2);
  expectRiding(2, false);
}

TEST_F(Boarding, FallingOutOfTheWorldPutsTheCharacterBackOnTheSpawnPoint) {
  build();
  // Under the street, whose slab ends at y = -1, and far from the spawn point in x and z, so a
  // return cannot be mistaken for staying put.
  standAt(Vec3(50, -29, 50));
  frames(2);
  // The height is left out of the comparison, as the character may still be settling on the
  // ground.
  EXPECT_LT(distance(player->transform().position() * Vec3(1, 0, 1), Vec3(0, 0, -10)), 0.5f);
}

}  // namespace
