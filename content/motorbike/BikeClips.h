#pragma once
// The motorbike's sounds, synthesised once per process and shared by every bike.

#include <memory>

namespace engine {
class AudioClip;
}

namespace content {

struct BikeClips {
  std::shared_ptr<engine::AudioClip> idleEngine, lowEngine, highEngine;  // seamless loops
  std::shared_ptr<engine::AudioClip> nitro;                              // hiss loop
  std::shared_ptr<engine::AudioClip> switchGear;                         // short clunk
  std::shared_ptr<engine::AudioClip> lowCrash;                           // thud
  std::shared_ptr<engine::AudioClip> streetRoll, streetSkid;             // tyre on tarmac
  std::shared_ptr<engine::AudioClip> dirtRoll, dirtSkid;                 // tyre on dirt and grass
};

const BikeClips& bikeClips();

}  // namespace content
