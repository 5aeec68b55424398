#pragma once
// The scene's enabled audio sources and listeners. It runs the sources' clocks once a frame, so
// playback state is truthful even when no AudioSystem (no backend at all) is part of the frame.

#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioScene : public FrameSystem {
 public:
  explicit AudioScene(Scene& scene);

  void add(AudioSource& s);
  void remove(AudioSource& s);
  void add(AudioListener& l);
  void remove(AudioListener& l);

  // In registration order; sources and listeners unregister when disabled.
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // The listener that hears: the first enabled one, or null.
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

  // Advances every source's clock by this frame's unscaled time; does nothing the second time in
  // a frame, so the AudioSystem can run it right after mixing.
  void advanceFrame();

  void render() override { advanceFrame(); }

 private:
  Scene& scene_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  int64_t advancedFrame_ = -1;
};

}  // namespace engine
