#pragma once
// Boarding of one motorbike: notices the player in the bike's trigger volume and switches the
// character, the two HUDs and the two cameras over to riding and back.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class BikeControl;
class EnterExitMotoHandler;

class EnterAndExitMoto : public engine::Behaviour {
 public:
  // --- designer settings and run-time state, in the game's order ---
  std::string MotoName = "Moto1";                     // the slot: "Moto1" … "Moto5"
  engine::Handle<EnterExitMotoHandler> MHandler;      // the scene's handler
  engine::Handle<engine::SceneObject> GameManagerUI;  // on-foot HUD, hidden while riding
  engine::Handle<engine::SceneObject> TpsCamera;      // character camera, hidden while riding
  engine::Handle<engine::SceneObject> MotorUI;        // riding HUD, shown while riding
  engine::Handle<engine::SceneObject> MotorCamera;    // follow camera rig, shown while riding
  engine::Handle<BikeControl> BikeCon;                // enabled only while ridden
  engine::Handle<engine::Transform> ExitMotoPos;      // where the character is put on leaving
  engine::Handle<engine::SceneObject> Sounds;         // engine sound set, active only while ridden
  engine::Handle<engine::SceneObject> Brakelight;     // active only while ridden
  engine::Handle<engine::SceneObject> Playerr;        // the character, captured from the trigger
  bool isStayTrigger = false;                         // the character is in this bike's trigger

  // The slot 1 … 5 a name selects (exact, case-sensitive), or 0 for none.
  static int slotOf(const std::string& motoName);

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Gets the character on; nothing happens unless the character stands in the trigger.
  void EnterSho();
  // Puts the character down at the exit point and clears the slot.
  void ExitSho();

  static void describe(engine::Describer<EnterAndExitMoto>& d);

 private:
  static bool isPlayer(const engine::Collider& other);
  void setSlotFlag(bool on);
};

}  // namespace game
