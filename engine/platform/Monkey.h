#pragma once
// Seeded random input for soak runs: keys, named axes and buttons, the mouse, the wheel, the
// gamepad's sticks, fingers and the scene's named UI controls, a few changes every frame. The
// same seed gives the same input in every run (with the same frame times and scenes).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Keys.h"

namespace engine {

class Runtime;

class Monkey : public FrameSystem {
 public:
  Monkey(Runtime& rt, uint64_t seed);
  void pollDevices() override;

  // Chances per frame that each kind of input changes (0-1).
  struct Settings {
    double key = 0.2;
    double axis = 0.05;
    double button = 0.05;
    double mousePosition = 0.2;
    double mouseDelta = 0.3;
    double scroll = 0.02;
    double gamepad = 0.05;
    double touch = 0.15;
    double ui = 0.1;
  } settings;

 private:
  double uniform();                   // [0, 1)
  int pick(int count);                // [0, count)
  float between(float lo, float hi);  // [lo, hi)
  void changeKey();
  void changeTouch();
  void changeUi();

  Runtime& rt_;
  std::mt19937_64 rng_;
  std::vector<Key> keys_;               // every key it may press
  std::vector<std::string> axes_;       // named axes and buttons of the input settings
  std::vector<bool> fingersDown_;       // by finger id
  std::vector<std::string> uiPressed_;  // controls it holds pressed
  uint64_t scene_ = 0;                  // the scene (by load count) its presses belong to
};

}  // namespace engine
