// The monkey: the same seed gives the same input, another seed other input, and over a short run
// it touches every kind of input and presses the scene's own controls.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Monkey.h"
#include "engine/ui/Build.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// Counts presses of the button. Click is registered by name in describe(), which is how bindOp
// finds it.
class Counter : public Behaviour {
 public:
  int clicks = 0;
  void Click() { ++clicks; }
  static void describe(Describer<Counter>& d) { d.op("Click", &Counter::Click); }
};

struct Session {
  std::vector<InputEvent> events;
  int clicks = 0;
};

// Plays the monkey in a Runtime of its own, so nothing carries over from one call to the next and
// only the seed and frame count differ.
Session run(uint64_t seed, int frames) {
  Runtime rt(RuntimeOptions::quiet());
  Counter* counter = nullptr;
  rt.loadSceneNow("Fixture", [&](Scene& s) {
    Canvas& canvas = createCanvas(s);
    counter = &canvas.object().addComponent<Counter>();
    Button& b = addButton(canvas.transform(), "PressMe", {{0.5f, 0.5f}, {0, 0}, {200, 100}}, Color::white());
    b.onClick.push_back(bindOp(*counter, "Click"));
  });
  Session out;
  // The tap is set before the monkey is added, so its first events are recorded too.
  rt.input().setTap([&](const InputEvent& e) { out.events.push_back(e); });
  rt.addSystem(std::make_unique<Monkey>(rt, seed));
  for (int i = 0; i < frames; ++i) rt.frame(1.0 / 60);
  // The tap writes into out by reference, so it is removed before out is returned and the Runtime
  // is torn down.
  rt.input().setTap(nullptr);
  // The scene owns the counter, so its value must be copied while rt is alive.
  out.clicks = counter->clicks;
  return out;
}

}  // namespace

TEST(Monkey, RepeatsItselfFromTheSeed) {
  Session a = run(42, 300), b = run(42, 300), c = run(43, 300);
  EXPECT_TRUE(a.events == b.events);
  EXPECT_EQ(a.clicks, b.clicks);
  EXPECT_FALSE(a.events == c.events);
}

TEST(Monkey, TouchesEveryKindOfInputAndTheScenesControls) {
  // 1200 frames at 60 a second are 20 seconds of play, against 5 in the repeat test, to give every
  // kind time to occur.
  Session s = run(7, 1200);
  std::set<InputEvent::Kind> kinds;
  bool pressedTheButton = false;
  for (const InputEvent& e : s.events) {
    kinds.insert(e.kind);
    pressedTheButton |= e.kind == InputEvent::Kind::Ui && e.name == "PressMe";
  }
  for (auto k : {InputEvent::Kind::Key, InputEvent::Kind::Axis, InputEvent::Kind::Button, InputEvent::Kind::Touch,
                 InputEvent::Kind::Ui, InputEvent::Kind::MousePosition, InputEvent::Kind::MouseDelta,
                 InputEvent::Kind::Scroll, InputEvent::Kind::Gamepad})
    EXPECT_TRUE(kinds.count(k)) << "kind " << static_cast<int>(k);
  EXPECT_TRUE(pressedTheButton);
  // The recorded event shows that the monkey chose the button; the count shows that the press also
  // reached its handler.
  EXPECT_GT(s.clicks, 0);
}
