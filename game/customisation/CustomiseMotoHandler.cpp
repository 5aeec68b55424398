/*
 * Turns the customisation panel's events into two stored preferences and direct changes to the
 * scene. The wheelie style and height go to Prefs under "DefWhelee" and "HWhelee", and opening the
 * panel resets both. The passenger and rim actions look up the motorbike through the camera at
 * each call and do nothing when there is none, whereas smoke and nitro colours go to materials
 * held here.
 */
#include "game/customisation/CustomiseMotoHandler.h"

#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/motorbike/BikeControl.h"

namespace game {

using namespace engine;

namespace {
constexpr int kStartStyle = 1;
constexpr float kStartHeight = 40;      // degrees
constexpr float kParticleAlpha = 0.2f;  // the smoke and flame shaders' strength
constexpr int kMotorbikes = 5;          // "Moto1" … "Moto5"

std::string motoName(int n) { return "Moto" + std::to_string(n); }
}  // namespace

// Numbers are 1-based: inx 3 reads toggles[2], which is Tak3. There is no range check here, so
// callers must pass 1 to kStyles, as ToggleTakcharkh ensures.
Handle<Toggle>& CustomiseMotoHandler::styleToggle(int inx) {
  Handle<Toggle>* toggles[kStyles] = {&Tak1, &Tak2, &Tak3, &Tak4, &Tak5, &Tak6, &Tak7, &Tak8};
  return *toggles[inx - 1];
}

void CustomiseMotoHandler::Start() { setUp(); }

void CustomiseMotoHandler::OnEnable() {
  // Before Start has run, the first setup is left to Start, so it does not happen twice.
  if (started()) setUp();
}

void CustomiseMotoHandler::setUp() {
  // The preferences are written directly, so the stored values do not depend on the widgets
  // reporting a change.
  Prefs::setInt("DefWhelee", kStartStyle);
  Tak1->setIsOn(true);
  Prefs::setFloat("HWhelee", kStartHeight);
  TakcharkhHeigh->setValue(kStartHeight);
}

void CustomiseMotoHandler::ToggleTakcharkh(int inx) {
  if (inx < 1 || inx > kStyles) return;
  // A toggle being switched off stores nothing, so going from style 2 to 5 leaves 5 stored
  // whichever of the two toggles reports first.
  if (styleToggle(inx)->isOn()) Prefs::setInt("DefWhelee", inx);
}

void CustomiseMotoHandler::SliderTakcharkh() { Prefs::setFloat("HWhelee", TakcharkhHeigh->value()); }

BikeControl* CustomiseMotoHandler::target() const { return CamFalow ? CamFalow->playerCar.get() : nullptr; }

void CustomiseMotoHandler::FriendActivator() {
  BikeControl* t = target();
  if (!t) return;
  SceneObject& passenger = *t->Friend;
  if (passenger.activeSelf()) {
    // Hiding ends here; the other bikes' passengers are touched only when one is shown.
    passenger.setActive(false);
    return;
  }
  passenger.setActive(true);

  const std::string& name = t->object().name();
  bool named = false;
  for (int n = 1; n <= kMotorbikes; ++n) named |= name == motoName(n);
  // A bike named other than "Moto1" to "Moto5" shows its passenger but leaves the others as they
  // are.
  if (!named) return;
  // Only one bike carries a passenger; a bike missing from the scene has none to hide.
  for (int n = 1; n <= kMotorbikes; ++n) {
    // Skips the followed bike, whose passenger was just shown and would otherwise be hidden again.
    if (name == motoName(n)) continue;
    SceneObject* other = scene().find(motoName(n));
    BikeControl* bike = other ? other->getComponent<BikeControl>() : nullptr;
    if (bike && bike->Friend) bike->Friend->setActive(false);
  }
}

void CustomiseMotoHandler::ChangeRingColor(Color Col) {
  BikeControl* t = target();
  if (t && t->RimMaterial) t->RimMaterial->setColor("_BaseColor", Col);
}

void CustomiseMotoHandler::ChangeSmokeColor(Color Col) {
  // The picked alpha is replaced by the fixed strength: opaque white is stored as (1, 1, 1, 0.2).
  Smoke->setColor("_TintColor", Color(Col.r, Col.g, Col.b, kParticleAlpha));
}

void CustomiseMotoHandler::ChangeNitroColor(Color Col) {
  Nitro->setColor("_TintColor", Color(Col.r, Col.g, Col.b, kParticleAlpha));
}

void CustomiseMotoHandler::describe(Describer<CustomiseMotoHandler>& d) {
  d.field("CamFalow", &CustomiseMotoHandler::CamFalow);
  d.field("TakcharkhHeigh", &CustomiseMotoHandler::TakcharkhHeigh);
  d.field("Tak1", &CustomiseMotoHandler::Tak1);
  d.field("Tak2", &CustomiseMotoHandler::Tak2);
  d.field("Tak3", &CustomiseMotoHandler::Tak3);
  d.field("Tak4", &CustomiseMotoHandler::Tak4);
  d.field("Tak5", &CustomiseMotoHandler::Tak5);
  d.field("Tak6", &CustomiseMotoHandler::Tak6);
  d.field("Tak7", &CustomiseMotoHandler::Tak7);
  d.field("Tak8", &CustomiseMotoHandler::Tak8);
  d.op("ToggleTakcharkh", &CustomiseMotoHandler::ToggleTakcharkh);
  d.op("SliderTakcharkh", &CustomiseMotoHandler::SliderTakcharkh);
  d.op("FriendActivator", &CustomiseMotoHandler::FriendActivator);
}

}  // namespace game
