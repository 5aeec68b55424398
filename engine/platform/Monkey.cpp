#include "engine/platform/Monkey.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// Fingers down at once.
constexpr int kFingers = 3;
// Largest mouse movement in one frame (pixels) and wheel step.
constexpr float kMouseStep = 60, kScrollStep = 3;
// Keys the desktop window takes for itself (full screen, screenshots into the working directory).
constexpr Key kWindowKeys[] = {Key::F11, Key::F12};
}  // namespace

Monkey::Monkey(Runtime& rt, uint64_t seed) : rt_(rt), rng_(seed), fingersDown_(kFingers, false) {
  for (int k = 1; k < kKeyCount; ++k) {
    Key key = static_cast<Key>(k);
    if (std::find(std::begin(kWindowKeys), std::end(kWindowKeys), key) == std::end(kWindowKeys)) keys_.push_back(key);
  }
  for (auto& e : rt.input().settings().entries)
    if (std::find(axes_.begin(), axes_.end(), e.name) == axes_.end()) axes_.push_back(e.name);
}

// The standard distributions differ between libraries; these conversions do not.
double Monkey::uniform() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
int Monkey::pick(int count) { return std::min(count - 1, static_cast<int>(uniform() * count)); }
float Monkey::between(float lo, float hi) { return lo + static_cast<float>(uniform()) * (hi - lo); }

void Monkey::pollDevices() {
  InputState& in = rt_.input();
  if (rt_.sceneLoads() != scene_) {
    scene_ = rt_.sceneLoads();
    uiPressed_.clear();
  }
  const Settings& s = settings;
  Vec2 screen = in.screenSize();
  if (uniform() < s.key) changeKey();
  if (uniform() < s.axis && !axes_.empty()) {
    // Half the changes let the axis go back to rest.
    float v = uniform() < 0.5 ? 0 : between(-1, 1);
    in.setScriptAxis(axes_[static_cast<size_t>(pick(static_cast<int>(axes_.size())))], v);
  }
  if (uniform() < s.button && !axes_.empty())
    in.setScriptButton(axes_[static_cast<size_t>(pick(static_cast<int>(axes_.size())))], uniform() < 0.5);
  if (uniform() < s.mousePosition) in.setMousePosition(Vec2(between(0, screen.x), between(0, screen.y)));
  if (uniform() < s.mouseDelta)
    in.addMouseDelta(Vec2(between(-kMouseStep, kMouseStep), between(-kMouseStep, kMouseStep)));
  if (uniform() < s.scroll) in.addScroll(between(-kScrollStep, kScrollStep));
  if (uniform() < s.gamepad) in.setGamepadAxis(pick(kGamepadAxes), uniform() < 0.3 ? 0 : between(-1, 1));
  if (uniform() < s.touch) changeTouch();
  if (uniform() < s.ui) changeUi();
}

void Monkey::changeKey() {
  InputState& in = rt_.input();
  Key k = keys_[static_cast<size_t>(pick(static_cast<int>(keys_.size())))];
  in.setKey(k, !in.getKey(k));
}

void Monkey::changeTouch() {
  InputState& in = rt_.input();
  Vec2 screen = in.screenSize();
  int finger = pick(kFingers);
  Vec2 at(between(0, screen.x), between(0, screen.y));
  auto down = fingersDown_.begin() + finger;
  if (!*down) {
    in.touch(finger, TouchPhase::Began, at);
    *down = true;
  } else if (uniform() < 0.7) {
    // Mostly a drag from where the finger is.
    Vec2 from = at;
    for (const Touch& t : in.touches())
      if (t.fingerId == finger) from = t.position;
    in.touch(finger, TouchPhase::Moved,
             from + Vec2(between(-kMouseStep, kMouseStep), between(-kMouseStep, kMouseStep)));
  } else {
    in.touch(finger, TouchPhase::Ended, at);
    *down = false;
  }
}

void Monkey::changeUi() {
  InputState& in = rt_.input();
  // Release a held control now and then, else press one of the scene's controls.
  if (!uiPressed_.empty() && uniform() < 0.5) {
    size_t i = static_cast<size_t>(pick(static_cast<int>(uiPressed_.size())));
    // A control hidden since its press has nothing left to release.
    if (rt_.scene().find(uiPressed_[i])) in.queueUiPress({uiPressed_[i], false});
    uiPressed_.erase(uiPressed_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
  std::vector<SceneObject*> controls = pointerTargets(rt_.scene());
  if (controls.empty()) return;
  const std::string& name = controls[static_cast<size_t>(pick(static_cast<int>(controls.size())))]->name();
  in.queueUiPress({name, true});
  if (std::find(uiPressed_.begin(), uiPressed_.end(), name) == uiPressed_.end()) uiPressed_.push_back(name);
}

}  // namespace engine
