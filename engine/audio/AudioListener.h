#pragma once
// The ears of the scene, put on the rendering camera's object. The first enabled listener hears;
// with none, the AudioSystem's fallback pose (or the origin, looking along +z).

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  static void describe(Describer<AudioListener>&) {}
};

}  // namespace engine
