// A kit vehicle's entry zone and a motorbike's boarding volume that overlap: the kit vehicle has
// F and the prompt, whatever order the two hear the key in; driving it, no motorbike boards.

#include "BoardingFixture.h"
#include "content/vehicles/KitVehicles.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "game/boarding/MotoBoardingInput.h"
#include "game/character/ThirdPersonController.h"
#include "game/input/GameManagerAndUI.h"
#include "game/vehicles/Vehicle.h"

namespace boarding_test {

using namespace engine;

TEST_F(BoardingFixture, WhereAVehicleZoneOverlapsABikesVolumeFDrivesTheVehicle) {
  // The car parked 3 m to the right of Moto1: its zone reaches into the bike's volume.
  build([](Scene& s) {
    s.instantiate(content::makeKitCar(content::kKitCarName, Color::white()), Vec3(3, 0, 0), Quat(1, 0, 0, 0));
  });
  auto& input = *handler().getComponent<game::MotoBoardingInput>();
  auto& character = *player->getComponent<game::ThirdPersonController>();
  auto& car = *rt.scene().find(content::kKitCarName)->getComponent<game::Vehicle>();
  auto& hudManager = *rt.scene().findObjectOfType<game::GameManagerAndUI>();
  Prefs::setInt("Lang", 1);  // the prompts in English

  standAt(Vec3(1.0f, 0.05f, 0));
  ASSERT_TRUE(flag(1));                            // in the bike's volume...
  ASSERT_EQ(character.VehicleInArea.get(), &car);  // ...and in the car's zone
  EXPECT_FALSE(input.AtMoto);
  EXPECT_EQ(input.Prompt->text, "");
  EXPECT_EQ(hudManager.InteractText->text, "Press [F] to drive the vehicle");

  pressInteract();
  frames(1);  // this scene makes the input system after the character: it sees the key a frame late
  EXPECT_TRUE(character.IsDriving);
  EXPECT_TRUE(car.IsOn);
  EXPECT_FALSE(bike(1).enabled());
  EXPECT_TRUE(player->activeSelf());
  EXPECT_EQ(player->transform().parent(), nullptr);

  // Driving past the bikes boards none of them.
  rt.input().setScriptButton("Jump", true);
  seconds(1);
  rt.input().setScriptButton("Jump", false);
  pressInteract();
  EXPECT_FALSE(character.IsDriving);
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(bike(n).enabled()) << n;

  // Away from the car, at a bike only, F boards the bike as before.
  standAt(Vec3(-0.9f, 0.05f, 0));
  ASSERT_FALSE(character.VehicleInArea);
  EXPECT_TRUE(input.AtMoto);
  EXPECT_EQ(input.Prompt->text, "Press [F] to ride the motorbike");
  pressInteract();
  EXPECT_TRUE(bike(1).enabled());
  EXPECT_FALSE(character.IsDriving);
}

}  // namespace boarding_test
