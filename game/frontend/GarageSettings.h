#pragma once
// What the garage stores in the preferences store, under keys of its own:
//   "GarageBike"                 int, the motorbike chosen last, 1 … 5
//   "GarageSmokeColor"           string "#rrggbb", the exhaust smoke every motorbike shares
//   "Garage<Moto>BodyColor"      string "#rrggbb", the paint       (for Moto1 … Moto5)
//   "Garage<Moto>HeadlightColor" string "#rrggbb", lamp and light
//   "Garage<Moto>FrontCamber", "Garage<Moto>RearCamber"           float, degrees
//   "Garage<Moto>FrontSuspension", "Garage<Moto>RearSuspension"   float, -1 … 1
// Absent keys keep the motorbike as it was built; values out of range are brought into it.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace game {

inline constexpr int kGarageBikes = 5;      // "Moto1" … "Moto5"
inline constexpr float kMaxCamber = 8;      // degrees either way
inline constexpr float kMaxSuspension = 1;  // the setting's range is ± this

struct BikeGarageSettings {
  std::optional<engine::Color> bodyColor;       // empty: the authored paint
  std::optional<engine::Color> headlightColor;  // empty: the authored lamp
  float frontCamber = 0;                        // degrees the drawn front wheel tilts, ± kMaxCamber
  float rearCamber = 0;                         // degrees, ± kMaxCamber
  float frontSuspension = 0;                    // -1 soft and low, 0 as built, 1 stiff and high
  float rearSuspension = 0;

  static BikeGarageSettings load(std::string_view bikeName);
  void store(std::string_view bikeName) const;
};

// "Moto<n>" for n in 1 … kGarageBikes.
std::string garageBikeName(int n);
// The motorbike chosen last; 0 when none was or the stored one is out of range.
int storedGarageBike();
void storeGarageBike(int n);
std::optional<engine::Color> storedSmokeColor();
void storeSmokeColor(engine::Color c);

// "#rrggbb", and back (empty for anything else).
std::string colorToHex(engine::Color c);
std::optional<engine::Color> colorFromHex(std::string_view s);

}  // namespace game
