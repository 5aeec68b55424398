/*
 * Lays out a panel of mixed Persian and English controls over a small 3D view and connects them to
 * a UiDemoPanel. The toggles, slider and button call its handlers by name; these store the new
 * value and call show, which rewrites the texts. The builder hands the panel its texts and needle
 * last, then sets the slider to bring the display up to date.
 */
#include "content/demo/UiDemo.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Build.h"

namespace content {

using namespace engine;

namespace {
const Color kPanel{0.08f, 0.09f, 0.12f, 0.78f};
const Color kTitle{1.0f, 0.85f, 0.3f, 1};
const Color kButton{0.2f, 0.55f, 0.35f, 1};
// Persian digits for the labels the player reads.
std::string persianNumber(int n) {
  // Strings rather than characters, because each of these digits takes more than one byte in
  // UTF-8.
  static const char* digits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string s = std::to_string(n), out;
  // Replaces digits one for one and keeps anything else, so 40 becomes "۴۰" and a minus sign stays
  // in front.
  for (char c : s) out += c >= '0' && c <= '9' ? digits[c - '0'] : std::string(1, c);
  return out;
}
}  // namespace

void UiDemoPanel::ToggleStyle(int index) {
  style = index;
  show();
}

void UiDemoPanel::SliderHeight(float value) {
  height = value;
  // The needle turns clockwise with the height, like a gauge.
  if (needle) needle->setRotation(euler(0, 0, 90 - value * 2));
  show();
}

void UiDemoPanel::Pressed() {
  ++presses;
  show();
}

// Rebuilds both texts from the stored values. The checks let it run before the builder has
// connected them. The casts cut off a fraction, so 39.9 would read as 39.
void UiDemoPanel::show() {
  if (heightText) heightText->text = "ارتفاع: " + persianNumber(static_cast<int>(height));
  if (status)
    status->text = "Style " + std::to_string(style) + ", height " + std::to_string(static_cast<int>(height)) +
                   ", presses " + std::to_string(presses);
}

void UiDemoPanel::describe(Describer<UiDemoPanel>& d) {
  d.field("style", &UiDemoPanel::style);
  d.field("height", &UiDemoPanel::height);
  d.field("presses", &UiDemoPanel::presses);
  // These names are the strings the builder passes to bindOp and bindValue, so a rename has to be
  // made in both places.
  d.op("ToggleStyle", &UiDemoPanel::ToggleStyle);
  d.op("SliderHeight", &UiDemoPanel::SliderHeight);
  d.op("Pressed", &UiDemoPanel::Pressed);
}

void buildUiDemo(Scene& scene) {
  // A small 3D view behind the panel: the UI draws over it.
  SceneObject& cam = scene.createObject("Camera");
  cam.addComponent<Camera>();
  cam.transform().setPositionAndRotation({0, 2.5f, -7}, euler(15, 0, 0));
  SceneObject& sun = scene.createObject("Sun");
  sun.addComponent<Light>().type = LightType::Directional;
  sun.transform().setRotation(euler(50, -30, 0));
  scene.createObject("Ground").addComponent<MeshRenderer>(Mesh::plane({40, 40}),
                                                          Material::make(Color(0.35f, 0.4f, 0.3f)));
  const Color boxes[] = {{0.8f, 0.2f, 0.2f}, {0.2f, 0.5f, 0.9f}, {0.9f, 0.8f, 0.2f}};
  for (int i = 0; i < 3; ++i) {
    SceneObject& box = scene.createObject("Box" + std::to_string(i));
    box.addComponent<MeshRenderer>(Mesh::box(Vec3(1.2f)), Material::make(boxes[i]));
    // Half of the 1.2 m size lifts the boxes onto the ground. They stand at x -3, 0 and 3, turned
    // by 0, 25 and 50 degrees.
    box.transform().setPositionAndRotation({-3.0f + 3 * i, 0.6f, 2}, euler(0, 25.0f * i, 0));
  }

  Canvas& canvas = createCanvas(scene, "DemoCanvas");
  Transform& root = canvas.transform();
  Image& panel = addImage(root, "Panel", {{0.5f, 0.5f}, {0, 0}, {1760, 960}}, kPanel);
  Transform& p = panel.transform();
  // The logic sits on the panel's own object, so it shares the panel's lifetime.
  UiDemoPanel& logic = panel.object().addComponent<UiDemoPanel>();

  // Right column: Farsi, right aligned.
  addText(p, "Title", {{1, 1}, {-60, -40}, {800, 150}, {1, 1}}, "دستروا", 110, TextAnchor::UpperRight, kTitle);
  addText(p, "Subtitle", {{1, 1}, {-60, -200}, {800, 80}, {1, 1}}, "بازی موتورسواری در شهر باز", 48,
          TextAnchor::UpperRight);
  addText(p, "Mixed", {{1, 1}, {-60, -290}, {800, 80}, {1, 1}}, "موتور Honda مدل 2024 با سرعت ۱۲۰", 40,
          TextAnchor::UpperRight, Color(0.75f, 0.85f, 1, 1));
  addText(p, "Paragraph", {{1, 1}, {-60, -380}, {800, 200}, {1, 1}},
          "این صفحه برای آزمودن متن فارسی است: حروف باید به هم بچسبند و از راست به چپ خوانده شوند.", 36,
          TextAnchor::UpperRight, Color(0.85f, 0.85f, 0.85f, 1));

  // Toggle group: wheelie styles.
  ToggleGroup& group = panel.object().addComponent<ToggleGroup>();
  const char* styles[] = {"حالت یک", "حالت دو", "حالت سه"};
  for (int i = 0; i < 3; ++i) {
    // Each row is 78 lower than the last, at 425, 347 and 269; with a height of 60 that leaves a
    // gap of 18.
    Toggle& t = addToggle(p, "Tak" + std::to_string(i + 1), {{1, 0}, {-60, 425.0f - 78 * i}, {360, 60}, {1, 0.5f}},
                          styles[i], &group, 40);
    // Styles are numbered from 1, so the three toggles send 1, 2 and 3.
    t.onValueChanged.push_back(bindOp(logic, "ToggleStyle", i + 1));
    // Marks the first toggle without calling ToggleStyle, so building the group does not run the
    // handler.
    if (i == 0) t.setIsOnWithoutNotify(true);
  }

  // Slider with its value in Farsi.
  Text& height = addText(p, "HeightLabel", {{1, 0}, {-60, 190}, {700, 60}, {1, 0.5f}}, "", 40, TextAnchor::MiddleRight);
  Slider& slider = addSlider(p, "Height", {{1, 0}, {-60, 120}, {700, 48}, {1, 0.5f}}, 10, 90, true);
  slider.onValueChanged.push_back(bindValue(logic, "SliderHeight"));

  // Left column: English, the picker and the button.
  addText(p, "English", {{0, 1}, {60, -50}, {760, 80}, {0, 1}}, "Dastrova UI test panel", 56, TextAnchor::UpperLeft);
  Text& status = addText(p, "Status", {{0, 1}, {60, -130}, {760, 60}, {0, 1}}, "", 34, TextAnchor::UpperLeft,
                         Color(0.7f, 0.9f, 0.7f, 1));
  addColorPicker(p, "Picker", {{0, 0}, {60, 260}, {520, 420}, {0, 0}}, Color(0, 0, 1, 1));
  Button& button = addButton(p, "Ride", {{0, 0}, {640, 120}, {220, 90}, {0, 0}}, kButton, "سوار شو", 40);
  button.onClick.push_back(bindOp(logic, "Pressed"));

  // A gauge: the needle is turned by its world rotation.
  Image& dial = addImage(p, "Dial", {{0, 0}, {750, 480}, {220, 220}}, Color(0.2f, 0.22f, 0.28f, 1));
  // The last pair puts the pivot at the middle of the left edge, which sits at the dial's centre,
  // so the needle swings around its end and not its middle.
  Image& needle =
      addImage(dial.transform(), "Needle", {{0.5f, 0.5f}, {0, 0}, {100, 10}, {0, 0.5f}}, Color(1, 0.3f, 0.2f, 1));

  logic.status = &status;
  logic.heightText = &height;
  logic.needle = &needle.transform();
  // Must stay after the three assignments above. The change runs SliderHeight, which turns the
  // needle to 10 degrees and fills both texts; any earlier, the unset pointers would be skipped
  // and the labels would stay blank.
  slider.setValue(40);
}

}  // namespace content
