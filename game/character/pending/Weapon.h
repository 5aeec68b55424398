#pragma once
// Placeholder until the weapons subsystem lands: only the state the character and the HUD read,
// with its designer defaults, and no behaviour. Replace with the real class (delete this file).

#include <string>

#include "engine/core/Component.h"

namespace game {

class Weapon : public engine::Behaviour {
 public:
  std::string WeaponName;
  int WeaponSwitchID = 0;
  bool Unlocked = false;
  int BulletsPerMagazine = 10;
  int TotalBullets = 150;
  int BulletsAmounts = 10;
  float ShotErrorProbability = 0;  // current spread
  bool CanShoot = false;

  static void describe(engine::Describer<Weapon>& d) {
    d.field("WeaponName", &Weapon::WeaponName);
    d.field("WeaponSwitchID", &Weapon::WeaponSwitchID);
    d.field("Unlocked", &Weapon::Unlocked);
    d.field("BulletsPerMagazine", &Weapon::BulletsPerMagazine);
    d.field("TotalBullets", &Weapon::TotalBullets);
    d.field("BulletsAmounts", &Weapon::BulletsAmounts);
    d.field("ShotErrorProbability", &Weapon::ShotErrorProbability);
    d.field("CanShoot", &Weapon::CanShoot);
  }
};

}  // namespace game
