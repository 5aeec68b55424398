/*
 * Keeps the enabled sources and listeners as non-owning pointers in registration order, each at
 * most once, and moves the source clocks on once per frame.
 */
#include "engine/audio/AudioScene.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioScene::AudioScene(Scene& scene) : scene_(scene) {}

void AudioScene::add(AudioSource& s) {
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}
void AudioScene::remove(AudioSource& s) { std::erase(sources_, &s); }
void AudioScene::add(AudioListener& l) {
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}
void AudioScene::remove(AudioListener& l) { std::erase(listeners_, &l); }

void AudioScene::advanceFrame() {
  Clock& clock = scene_.runtime().clock();
  // The first caller in a frame does the work; a second pass would run the clips at double speed.
  // The initial -1 lets frame 0 through.
  if (advancedFrame_ == clock.frameCount()) return;
  advancedFrame_ = clock.frameCount();
  double dt = clock.unscaledDeltaTime();
  for (AudioSource* s : sources_) s->advance(dt);
}

}  // namespace engine
