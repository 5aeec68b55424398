/*
 * Assembles UI widgets from child objects. The placed helper makes an object and sets its
 * rectangle, addImage and addText put a graphic on it, and the larger widgets are built from
 * these. Toggles and sliders carry a clear image on their root object, while the images drawn
 * inside them are taken out of raycasts, so the pointer meets the root and not its pieces.
 */
#include "engine/ui/Build.h"

namespace engine {

namespace {
SceneObject& placed(Transform& parent, std::string name, const Place& p) {
  SceneObject& o = createUiObject(parent, std::move(name));
  // Relies on createUiObject having given the object a RectTransform.
  o.getComponent<RectTransform>()->place(p.anchor, p.position, p.size, p.pivot);
  return o;
}
const Color kTrack{0.18f, 0.2f, 0.24f, 1};
const Color kFill{0.25f, 0.62f, 0.95f, 1};
}  // namespace

Image& addImage(Transform& parent, std::string name, const Place& place, Color color, Sprite sprite) {
  Image& img = placed(parent, std::move(name), place).addComponent<Image>();
  img.color = color;
  img.sprite = std::move(sprite);
  return img;
}

Text& addText(Transform& parent, std::string name, const Place& place, std::string text, float fontSize,
              TextAnchor alignment, Color color) {
  Text& t = placed(parent, std::move(name), place).addComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.color = color;
  return t;
}

Button& addButton(Transform& parent, std::string name, const Place& place, Color color, std::string label,
                  float fontSize) {
  Image& bg = addImage(parent, std::move(name), place, color);
  Button& b = bg.object().addComponent<Button>();
  // The graphic that Button::showState tints.
  b.targetGraphic = &bg;
  // An empty label adds no child at all.
  if (!label.empty()) {
    Text& t = addText(bg.transform(), "Label", {}, std::move(label), fontSize);
    t.rectTransform().stretch();
  }
  return b;
}

Toggle& addToggle(Transform& parent, std::string name, const Place& place, std::string label, ToggleGroup* group,
                  float fontSize) {
  SceneObject& o = placed(parent, std::move(name), place);
  Toggle& toggle = o.addComponent<Toggle>();
  // The box is a square as high as the row.
  float box = place.size.y;
  // The whole row takes the click; the box and the label are only drawn.
  Image& hit = o.addComponent<Image>();
  hit.color = Color::clear();
  // Anchor and pivot are both at the middle of the left edge, so the box sits flush with the left
  // end of the row.
  Image& bg = addImage(o.transform(), "Background", {{0, 0.5f}, {0, 0}, {box, box}, {0, 0.5f}}, kTrack);
  Image& check = addImage(bg.transform(), "Checkmark", {{0.5f, 0.5f}, {0, 0}, {box * 0.6f, box * 0.6f}}, kFill);
  check.raycastTarget = false;
  bg.raycastTarget = false;
  toggle.graphic = &check;
  // The label leaves a gap of 0.3 box and takes the rest of the row: in a row of 200 by 40 it
  // starts at 52 and is 148 wide.
  addText(o.transform(), "Label", {{0, 0.5f}, {box * 1.3f, 0}, {place.size.x - box * 1.3f, box}, {0, 0.5f}},
          std::move(label), fontSize, TextAnchor::MiddleLeft);
  // Joins the group last, when the toggle already has its check mark.
  if (group) toggle.setGroup(group);
  return toggle;
}

Slider& addSlider(Transform& parent, std::string name, const Place& place, float minValue, float maxValue,
                  bool wholeNumbers) {
  SceneObject& o = placed(parent, std::move(name), place);
  Image& hit = o.addComponent<Image>();
  hit.color = Color::clear();
  Slider& s = o.addComponent<Slider>();
  s.minValue = minValue;
  s.maxValue = maxValue;
  s.wholeNumbers = wholeNumbers;
  Image& track = addImage(o.transform(), "Background", {}, kTrack);
  // Both offsets come to 14 for a slider 40 high.
  track.rectTransform().stretch({0, place.size.y * 0.35f}, {0, place.size.y * 0.35f});
  track.raycastTarget = false;
  Image& fill = addImage(track.transform(), "Fill", {}, kFill);
  fill.rectTransform().stretch();
  fill.raycastTarget = false;
  // A square as high as the slider, with its centre on the left edge to begin with.
  Image& handle = addImage(o.transform(), "Handle", {{0, 0.5f}, {0, 0}, {place.size.y, place.size.y}}, Color::white());
  handle.raycastTarget = false;
  s.fillRect = &fill.rectTransform();
  s.handleRect = &handle.rectTransform();
  // Comes after the range and both rectangles are set, so the starting value meets a complete
  // slider.
  s.setValueWithoutNotify(minValue);
  return s;
}

ColorPicker& addColorPicker(Transform& parent, std::string name, const Place& place, Color initial) {
  SceneObject& o = placed(parent, std::move(name), place);
  ColorPicker& picker = o.addComponent<ColorPicker>();
  // The swatch hangs below the picker, outside the given size, because its top-left pivot is
  // anchored to the picker's lower-left corner. For a height of 100 it is 18 high and starts 5.4
  // below the edge.
  float swatch = place.size.y * 0.18f;
  Image& result =
      addImage(o.transform(), "Result", {{0, 0}, {0, -swatch * 0.3f}, {place.size.x, swatch}, {0, 1}}, initial);
  result.raycastTarget = false;
  picker.result = &result;
  // The swatch is already assigned when setup receives the initial colour.
  picker.setup(initial);
  return picker;
}

}  // namespace engine
