#pragma once
// The scene's boarding switchboard: one flag per motorbike slot (the character is at that bike
// or rides it) and the enter and exit buttons that act on the flagged slots.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class BikeCameraFallow;
class EnterAndExitMoto;

class EnterExitMotoHandler : public engine::Behaviour {
 public:
  static constexpr int kSlots = 5;

  // The riding HUD; it re-reads the follow camera's target after boarding. Empty until the
  // riding HUD exists in a scene, and then the call is skipped.
  engine::Handle<engine::Behaviour> BikeCam;
  engine::Handle<BikeCameraFallow> Fallow;
  bool Enter_Moto_1 = false;
  engine::Handle<EnterAndExitMoto> Moto1;
  bool Enter_Moto_2 = false;
  engine::Handle<EnterAndExitMoto> Moto2;
  bool Enter_Moto_3 = false;
  engine::Handle<EnterAndExitMoto> Moto3;
  bool Enter_Moto_4 = false;
  engine::Handle<EnterAndExitMoto> Moto4;
  bool Enter_Moto_5 = false;
  engine::Handle<EnterAndExitMoto> Moto5;

  // Slot n of 1 … kSlots.
  bool& slotFlag(int n);
  engine::Handle<EnterAndExitMoto>& slotMoto(int n);

  // Boards every flagged slot in slot order, handing each bike to the follow camera.
  void ENTER_MOTO_BY_BUTTON();
  // Leaves every flagged slot in slot order.
  void EXIT_MOTO_BY_BUTTON();

  // Whether the character rides one of the flagged bikes now (it is hidden while riding).
  bool riding();

  static void describe(engine::Describer<EnterExitMotoHandler>& d);
};

}  // namespace game
