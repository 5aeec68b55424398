#pragma once
// The garage's options on one motorbike: body paint, the headlight's lamp and light colour, the
// camber of the drawn wheels, and front and rear suspension (stiffness and ride height of the
// wheel colliders) within safe limits. Sits beside the motorbike's BikeControl.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/frontend/GarageSettings.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

namespace game {

class BikeControl;

class BikeLook : public engine::Behaviour {
 public:
  // Share of the built spring and damper added at suspension 1 (taken away at -1).
  static constexpr float kStiffnessSpan = 0.3f;
  // Travel of the suspension's rest point at suspension 1 (share of the travel, toward extended).
  static constexpr float kRideSpan = 0.25f;

  // --- settings ---
  std::shared_ptr<engine::Material> Paint;     // the body's paint, "_BaseColor"
  std::shared_ptr<engine::Material> HeadLamp;  // the headlight's glass
  engine::Handle<engine::Light> HeadLight;     // the headlight's beam

  // --- state: what is applied now ---
  engine::Color BodyColor;                // paint colour
  engine::Color HeadlightColor;           // lamp and beam colour
  float FrontCamber = 0;                  // degrees, ± kMaxCamber
  float RearCamber = 0;                   // degrees, ± kMaxCamber
  float FrontSuspension = 0;              // -1 … 1, 0 as built
  float RearSuspension = 0;               // -1 … 1, 0 as built
  float FrontSpring = 0, RearSpring = 0;  // N/m on the wheel colliders
  float FrontDamper = 0, RearDamper = 0;  // N·s/m
  float FrontRest = 0, RearRest = 0;      // suspension rest point: 0 fully extended, 1 fully compressed

  void Awake() override;

  // Everything at once; absent colours go back to the authored ones.
  void Apply(const BikeGarageSettings& s);
  // The applied options as the garage stores them.
  BikeGarageSettings settings() const;

  void SetBodyColor(engine::Color c);
  void SetHeadlightColor(engine::Color c);
  void SetFrontCamber(float degrees);
  void SetRearCamber(float degrees);
  void SetFrontSuspension(float s);
  void SetRearSuspension(float s);

  static void describe(engine::Describer<BikeLook>& d);

 private:
  struct Built {
    engine::Color paint, lamp, light, lampGlow;
    float spring = 0, damper = 0, rest = 0.5f;
  };
  void captureBuilt();
  void suspend(int wheel, float s, float& spring, float& damper, float& rest);
  BikeControl& bike() const;

  Built built_;               // the motorbike as it was built
  bool captured_ = false;     // built_ is filled
  bool bodyChanged_ = false;  // the paint differs from the authored one
  bool lampChanged_ = false;  // the headlight differs from the authored one
};

}  // namespace game
