#include "game/frontend/GarageChoice.h"

#include <limits>

#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "game/frontend/BikeLook.h"
#include "game/frontend/GarageSettings.h"

namespace game {

using namespace engine;

namespace {

constexpr float kSmokeTintAlpha = 0.2f;  // strength the smoke shader is tuned to

// Moves a motorbike, body and all, and lets it settle where it now stands.
void put(SceneObject& bike, Vec3 position, Quat rotation) {
  bike.transform().setPositionAndRotation(position, rotation);
  if (auto* body = bike.getComponent<RigidBody>()) {
    body->setPosition(position);
    body->setRotation(rotation);
    body->setVelocity(Vec3(0));
    body->setAngularVelocity(Vec3(0));
  }
}

}  // namespace

void GarageChoice::Awake() {
  for (int n = 1; n <= kGarageBikes; ++n) {
    SceneObject* bike = scene().find(garageBikeName(n));
    if (BikeLook* look = bike ? bike->getComponent<BikeLook>() : nullptr)
      look->Apply(BikeGarageSettings::load(bike->name()));
  }
  if (auto smoke = storedSmokeColor(); smoke && Smoke)
    Smoke->setColor("_TintColor", Color(smoke->r, smoke->g, smoke->b, kSmokeTintAlpha));

  // Until a motorbike was chosen in the garage, each stays in its own bay.
  ChosenBike = storedGarageBike();
  if (!ChosenBike) return;
  if (SceneObject* chosen = scene().find(garageBikeName(ChosenBike))) bringToFrontBay(*chosen);
}

void GarageChoice::bringToFrontBay(SceneObject& chosen) {
  if (!FrontBay) return;
  // The bike parked nearest the front bay gives it up and takes the chosen bike's place.
  const Vec3 bay = FrontBay->position();
  SceneObject* occupant = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (int n = 1; n <= kGarageBikes; ++n) {
    SceneObject* bike = scene().find(garageBikeName(n));
    if (!bike) continue;
    Vec3 d = bike->transform().position() - bay;
    float flat = d.x * d.x + d.z * d.z;
    if (flat < nearest) {
      nearest = flat;
      occupant = bike;
    }
  }
  if (!occupant || occupant == &chosen) return;
  const Vec3 chosenAt = chosen.transform().position(), occupantAt = occupant->transform().position();
  const Quat chosenTurn = chosen.transform().rotation(), occupantTurn = occupant->transform().rotation();
  put(chosen, occupantAt, occupantTurn);
  put(*occupant, chosenAt, chosenTurn);
}

void GarageChoice::describe(Describer<GarageChoice>& d) {
  d.field("FrontBay", &GarageChoice::FrontBay);
  d.field("ChosenBike", &GarageChoice::ChosenBike);
}

}  // namespace game
