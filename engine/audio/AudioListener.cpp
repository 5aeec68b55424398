/*
 * Registers a listener with its scene's AudioScene while it is enabled; on disable, a missing
 * AudioScene is simply skipped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AudioListener::OnEnable() { scene().system<AudioScene>().add(*this); }

void AudioListener::OnDisable() {
  if (AudioScene* s = scene().findSystem<AudioScene>()) s->remove(*this);
}

}  // namespace engine
