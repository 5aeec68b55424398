#pragma once
// The riding HUD and the bridge from the on-screen riding controls to the motorbike: shows speed,
// gear and the tachometer needle, writes the touch controls' throttle, steering, brake and boost
// into the followed bike, and resets a fallen bike. It sits on the follow camera's object and
// follows that camera's motorbike.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
class Text;
class RigidBody;
}  // namespace engine

namespace game {

class BikeControl;

class BikeCamera : public engine::Behaviour {
 public:
  struct BikeUIClass {
    engine::Handle<engine::Image> tachometerNeedle;  // turned as the needle
    engine::Handle<engine::Text> speedText;
    engine::Handle<engine::Text> GearText;
    static void describe(engine::Describer<BikeUIClass>& d);
  };

  // --- designer settings and run-time state, in the game's order ---
  engine::Handle<engine::Transform> target;  // root of the followed motorbike
  engine::Handle<engine::Transform> BikerMan;
  std::vector<engine::Handle<engine::Transform>> cameraSwitchView;
  BikeUIClass BikeUI;
  int Switch = 0;          // camera view, 0 .. number of viewpoints
  int gearst = 0;          // gear shown
  float thisAngle = -150;  // degrees of the tachometer needle
  float restTime = 0;      // s until the reset is accepted again
  engine::Handle<engine::RigidBody> myRigidbody;
  engine::Handle<BikeControl> bikeScript;
  int PLValue = 0;  // police lights: 0 off, 1 on

  void Start() override;
  void Update() override;

  // Bound to the on-screen riding controls.
  void BikeAccelForward(float amount);
  void BikeAccelBack(float amount);
  void BikeSteer(float amount);
  void BikeHandBrake(bool HBrakeing);
  // With the random wheelie style chosen, every press draws the style of the next wheelie.
  void BikeShift(bool Shifting);
  void Indicators();
  void CameraSwitch();
  void PoliceLightSwitch();
  // Pops a fallen bike up and stands it on its wheels, at most once every two seconds.
  void RestBike();
  // Follows the follow camera's current motorbike; boarding calls it after setting that bike.
  void SetTargett();

  void ShowBikeUI();

  static void describe(engine::Describer<BikeCamera>& d);

 private:
  engine::Transform* followedBike() const;
  // Moving backward along its own axis faster than a standing bike's wobble.
  bool rollingBackward(const BikeControl& bike) const;
};

}  // namespace game
