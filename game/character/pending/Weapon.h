#pragma once
// Placeholder until the weapons subsystem lands: only the state the character, the HUD and the
// character camera read, with its designer defaults, and no behaviour. Replace with the real
// class (delete this file).

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class Weapon : public engine::Behaviour {
 public:
  enum class WeaponAimMode { None = 0, CameraApproach = 1, Scope = 2 };

  std::string WeaponName;
  int WeaponSwitchID = 0;
  bool Unlocked = false;
  int BulletsPerMagazine = 10;
  int TotalBullets = 150;
  int BulletsAmounts = 10;
  float ShotErrorProbability = 0;  // current spread
  bool CanShoot = false;
  WeaponAimMode AimMode = WeaponAimMode::None;
  engine::Vec3 CameraAimingPosition{0, 0.1f, -0.2f};  // m, camera offset while aiming
  float CameraFOV = 30;                               // degrees while aiming

  static void describe(engine::Describer<Weapon>& d) {
    d.field("WeaponName", &Weapon::WeaponName);
    d.field("WeaponSwitchID", &Weapon::WeaponSwitchID);
    d.field("Unlocked", &Weapon::Unlocked);
    d.field("BulletsPerMagazine", &Weapon::BulletsPerMagazine);
    d.field("TotalBullets", &Weapon::TotalBullets);
    d.field("BulletsAmounts", &Weapon::BulletsAmounts);
    d.field("ShotErrorProbability", &Weapon::ShotErrorProbability);
    d.field("CanShoot", &Weapon::CanShoot);
    d.field("AimMode", &Weapon::AimMode);
    d.field("CameraAimingPosition", &Weapon::CameraAimingPosition);
    d.field("CameraFOV", &Weapon::CameraFOV);
  }
};

}  // namespace game
