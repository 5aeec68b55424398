#pragma once
// Shorthands for UI builders: each makes a child object with a RectTransform placed by a
// Place, adds the component and its usual parts, and returns the component.

#include <string>

#include "engine/ui/Ui.h"

namespace engine {

// Where a new element goes: anchored at a point of its parent, offset, sized, with a pivot.
struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

Image& addImage(Transform& parent, std::string name, const Place& place, Color color = Color::white(),
                Sprite sprite = {});
Text& addText(Transform& parent, std::string name, const Place& place, std::string text, float fontSize = 32,
              TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Color::white());
// A button with a background image and, when given, a centred label child named "Label".
Button& addButton(Transform& parent, std::string name, const Place& place, Color color, std::string label = {},
                  float fontSize = 32);
// A toggle: a box ("Background") with a check mark ("Checkmark") and a label ("Label") on its right.
Toggle& addToggle(Transform& parent, std::string name, const Place& place, std::string label,
                  ToggleGroup* group = nullptr, float fontSize = 32);
// A slider: a track ("Background"), a fill ("Fill") and a handle ("Handle").
Slider& addSlider(Transform& parent, std::string name, const Place& place, float minValue, float maxValue,
                  bool wholeNumbers = false);
// A colour picker with its result swatch ("Result") placed below it.
ColorPicker& addColorPicker(Transform& parent, std::string name, const Place& place, Color initial);

}  // namespace engine
