#pragma once
// Flashing police lamps with a siren: red twice, blue twice, then a pause, `time` pattern steps
// a second. Switched on and off by the riding HUD.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
class AudioClip;
class Light;
}  // namespace engine

namespace game {

class PoliceLights : public engine::Behaviour {
 public:
  bool activeLight = true;
  float time = 20;  // pattern steps per second
  engine::Handle<engine::AudioSource> policeAudioSource;
  std::vector<std::shared_ptr<engine::AudioClip>> policeAudioClips;  // at least one
  std::vector<engine::Handle<engine::Light>> RedLights;
  std::vector<engine::Handle<engine::Light>> BlueLights;
  float timer = 0;   // share of the current step left
  int lightNum = 0;  // pattern step 1..12

  void Awake() override;
  void Update() override;

  static void describe(engine::Describer<PoliceLights>& d);

 private:
  void randomClip();
  void setLamps(bool red, bool blue);
};

}  // namespace game
