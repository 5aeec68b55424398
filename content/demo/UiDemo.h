#pragma once
// A test panel of the UI: Farsi and English labels, a toggle group, a slider, a colour
// picker, a button and a tachometer needle, wired to a small panel component.

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace content {

// Reacts to the panel's controls through operations bound by name.
class UiDemoPanel final : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> status;
  engine::Handle<engine::Text> heightText;
  engine::Handle<engine::Transform> needle;
  int style = 1;
  float height = 40;
  int presses = 0;

  void ToggleStyle(int index);
  void SliderHeight(float value);
  void Pressed();
  static void describe(engine::Describer<UiDemoPanel>& d);

 private:
  void show();
};

void buildUiDemo(engine::Scene& scene);

}  // namespace content
