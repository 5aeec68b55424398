/*
 * Runs the lamp pattern and siren while activeLight is set. timer falls from 1 to 0, lightNum then
 * moves on a step, and the switch turns that step into lamp states. Switching off leaves both
 * counters where they are, so the pattern later resumes from the same step.
 */
#include "game/motorbike/PoliceLights.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace game {

using namespace engine;

namespace {
constexpr int kSteps = 12;  // red, dark, red, dark, blue, dark, blue, dark, four dark
}  // namespace

void PoliceLights::describe(Describer<PoliceLights>& d) {
  d.field("activeLight", &PoliceLights::activeLight);
  d.field("time", &PoliceLights::time);
  d.field("policeAudioSource", &PoliceLights::policeAudioSource);
  d.field("RedLights", &PoliceLights::RedLights);
  d.field("BlueLights", &PoliceLights::BlueLights);
  d.field("timer", &PoliceLights::timer);
  d.field("lightNum", &PoliceLights::lightNum);
}

// Needs a non-empty clip list, which both callers check first.
void PoliceLights::randomClip() {
  policeAudioSource->clip =
      policeAudioClips[static_cast<size_t>(Random::range(0, static_cast<int>(policeAudioClips.size())))];
}

void PoliceLights::Awake() {
  if (policeAudioClips.empty() || !policeAudioSource) return;
  randomClip();
  policeAudioSource->play();
}

void PoliceLights::setLamps(bool red, bool blue) {
  for (auto& l : RedLights)
    if (l) l->setEnabled(red);
  for (auto& l : BlueLights)
    if (l) l->setEnabled(blue);
}

void PoliceLights::Update() {
  if (activeLight) {
    // At time 20 a step lasts 0.05 s and the whole pattern 0.6 s. A frame advances one step at
    // most, so long frames slow the pattern.
    timer = moveToward(timer, 0, Time::deltaTime() * time);
    if (timer == 0) {
      timer = 1;
      // Step 11 goes to 12, and 12 wraps to 1 because 13 reaches the limit.
      lightNum = lightNum + 1 >= kSteps + 1 ? 1 : lightNum + 1;
    }
    if (AudioSource* siren = policeAudioSource.get()) {
      siren->mute = false;
      if (!siren->isPlaying()) siren->play();
    }
    switch (lightNum) {
      case 1:
      case 3:
        setLamps(true, false);
        break;
      case 5:
      case 7:
        setLamps(false, true);
        break;
      case 2:
      case 4:
      case 6:
      case 8:
        setLamps(false, false);
        break;
      default:
        break;  // the pause keeps every lamp dark
    }
  } else {
    AudioSource* siren = policeAudioSource.get();
    // The mute flag doubles as a marker that the siren is already off, so a new clip is picked
    // once per switch-off.
    if (siren && !siren->mute) {
      if (!policeAudioClips.empty()) randomClip();
      siren->mute = true;
    }
    setLamps(false, false);
  }
}

}  // namespace game
