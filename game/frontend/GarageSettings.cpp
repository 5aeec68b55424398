/*
 * Keeps the garage's choices in the preferences store, one key per value, and checks them on the
 * way in and out. A bike's options are loaded and stored as a set under keys built from its name,
 * while the chosen bike and the smoke colour have one key each. Colours travel as hex text, which
 * drops alpha.
 */
#include "game/frontend/GarageSettings.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Prefs.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kBikeKey = "GarageBike";
constexpr const char* kSmokeKey = "GarageSmokeColor";
constexpr float kChannelMax = 255;

// For example, "Moto3" and "BodyColor" give "GarageMoto3BodyColor". Changing this form would
// orphan the options already stored.
std::string key(std::string_view bike, const char* what) { return "Garage" + std::string(bike) + what; }

std::optional<Color> loadColor(const std::string& k) {
  if (!Prefs::hasKey(k)) return std::nullopt;
  return colorFromHex(Prefs::getString(k));
}

// An empty colour removes the key, so the next load is empty again and the authored colour stays.
void storeColor(const std::string& k, const std::optional<Color>& c) {
  if (c)
    Prefs::setString(k, colorToHex(*c));
  else
    Prefs::deleteKey(k);
}

// A stored float brought into [-limit, limit]; a damaged one reads as 0.
float loadWithin(const std::string& k, float limit) {
  float v = Prefs::getFloat(k);
  return std::isfinite(v) ? clampf(v, -limit, limit) : 0;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

BikeGarageSettings BikeGarageSettings::load(std::string_view bikeName) {
  BikeGarageSettings s;
  s.bodyColor = loadColor(key(bikeName, "BodyColor"));
  s.headlightColor = loadColor(key(bikeName, "HeadlightColor"));
  // With kMaxCamber at 8, a stored 12 loads as 8 and -12 as -8.
  s.frontCamber = loadWithin(key(bikeName, "FrontCamber"), kMaxCamber);
  s.rearCamber = loadWithin(key(bikeName, "RearCamber"), kMaxCamber);
  s.frontSuspension = loadWithin(key(bikeName, "FrontSuspension"), kMaxSuspension);
  s.rearSuspension = loadWithin(key(bikeName, "RearSuspension"), kMaxSuspension);
  return s;
}

void BikeGarageSettings::store(std::string_view bikeName) const {
  storeColor(key(bikeName, "BodyColor"), bodyColor);
  storeColor(key(bikeName, "HeadlightColor"), headlightColor);
  Prefs::setFloat(key(bikeName, "FrontCamber"), clampf(frontCamber, -kMaxCamber, kMaxCamber));
  Prefs::setFloat(key(bikeName, "RearCamber"), clampf(rearCamber, -kMaxCamber, kMaxCamber));
  Prefs::setFloat(key(bikeName, "FrontSuspension"), clampf(frontSuspension, -kMaxSuspension, kMaxSuspension));
  Prefs::setFloat(key(bikeName, "RearSuspension"), clampf(rearSuspension, -kMaxSuspension, kMaxSuspension));
}

std::string garageBikeName(int n) { return "Moto" + std::to_string(n); }

int storedGarageBike() {
  int n = Prefs::getInt(kBikeKey);
  return n >= 1 && n <= kGarageBikes ? n : 0;
}

void storeGarageBike(int n) {
  // A number outside the range is ignored and the earlier choice stays.
  if (n >= 1 && n <= kGarageBikes) Prefs::setInt(kBikeKey, n);
}

std::optional<Color> storedSmokeColor() { return loadColor(kSmokeKey); }
void storeSmokeColor(Color c) { storeColor(kSmokeKey, c); }

std::string colorToHex(Color c) {
  // Rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128, written as 80.
  auto channel = [](float v) { return static_cast<unsigned>(std::lround(clamp01(v) * kChannelMax)); };
  // Room for '#', six digits and the closing null.
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
  return out;
}

std::optional<Color> colorFromHex(std::string_view s) {
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  float ch[3];
  for (int i = 0; i < 3; ++i) {
    // Channel i has its digits at 1 + 2i and 2 + 2i, so blue, i = 2, reads positions 5 and 6.
    int hi = hexDigit(s[static_cast<size_t>(1 + 2 * i)]), lo = hexDigit(s[static_cast<size_t>(2 + 2 * i)]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i] = static_cast<float>(hi * 16 + lo) / kChannelMax;
  }
  return Color(ch[0], ch[1], ch[2], 1);
}

}  // namespace game
