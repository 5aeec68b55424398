#pragma once
// A sound emitter on a scene object: one clip played with play() (restarted from the start each
// call), any number of overlapping one-shots, volume, pitch, loop, mute and a 3D position taken
// from the object.
//
// Playback state is kept here and is the truth with or without a sound device: a source's clock
// runs on unscaled frame time (slow motion does not slow sounds) times its pitch, so a
// non-looping 0.5 s clip stops after 0.5 s, or after 0.25 s at pitch 2. The clock advances once
// per frame while drawing, after the frame was heard; with no AudioSystem at all the scene's
// AudioScene still advances it. Replacing `clip` stops the clip that was playing; disabling the
// source or deactivating its object stops everything, and enabling it again plays the clip
// anew when playOnAwake is set.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;         // gain in [0, 1]
  float pitch = 1;          // playback rate, >= 0: 2 is an octave up and half the duration
  bool loop = false;        // the clip starts over at its end instead of stopping
  bool mute = false;        // silent, but the clock keeps running
  bool playOnAwake = true;  // play the clip whenever the source becomes enabled
  float spatialBlend = 1;   // 0 heard flat (2D), 1 placed and attenuated in 3D
  float minDistance = 1;    // metres: full volume within, then falling as minDistance / distance
  float maxDistance = 500;  // metres: no further attenuation beyond

  AudioSource() = default;
  AudioSource(const AudioSource& o);

  // Plays `clip` from the start (also when it was already playing or paused).
  void play();
  // Plays a clip once on top of whatever plays, with this source's volume, pitch and position.
  void playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void stop();
  void pause();
  void unPause();

  // True while the clip plays (not paused) or any one-shot is still sounding.
  bool isPlaying() const;
  bool isPaused() const;
  // Position in the clip, seconds at pitch 1 (0 when stopped).
  float time() const;
  void setTime(float seconds);

  // One sounding clip: the main clip or a one-shot. Ids are unique for the process, and a restart
  // gets a new id, so a backend can tell a new start from a continuation.
  struct Voice {
    uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // seconds into the clip
    float volumeScale = 1;
    bool looping = false;
    bool paused = false;
  };
  // The voices sounding now (the main clip first, when it plays or is paused).
  std::vector<Voice> voices() const;
  // Runs the clock; called once a frame by the audio scene.
  void advance(double seconds);

  void OnEnable() override;
  void OnDisable() override;

  static void describe(Describer<AudioSource>& d);

 private:
  struct Playback {
    bool active = false;  // the main clip plays or is paused
    bool paused = false;
    uint64_t id = 0;
    std::shared_ptr<AudioClip> playingClip;
    double position = 0;
    std::vector<Voice> oneShots;
  };
  bool mainActive() const { return state_.active && clip == state_.playingClip && clip; }
  void refreshReport();

  Playback state_;
  // Mirrors for reports, refreshed whenever the state changes.
  bool reportPlaying_ = false;
  float reportTime_ = 0;
};

}  // namespace engine
