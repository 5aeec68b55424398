/*
 * Drives buttons, toggles, sliders and a colour picker through pointer events, then checks their
 * state and what they report. Bindings call a recording component in the scene, whose single list
 * of strings lets a test compare arguments and order together; plain listeners are recorded
 * separately. The tests on masks and images send no pointer events: they build a draw list and
 * inspect its batches or vertices. No test here runs a frame, so layout, events and notifications
 * must all take effect within the call that causes them.
 */
#include <string>
#include <vector>

#include "UiTestUtil.h"

using namespace engine;
using uitest::UiTest;

namespace {
// A component whose operations are bound to controls, as scenes bind the game's handlers.
class Target final : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Enter() { calls.push_back("enter"); }
  // Cutting to four characters keeps the expected strings short: 1 becomes "1.00", 63.5 becomes
  // "63.5" and 100 becomes "100." with its trailing point.
  void Accel(float a) { calls.push_back("accel " + std::to_string(a).substr(0, 4)); }
  void Tak(int i) { calls.push_back("tak " + std::to_string(i)); }
  void Flag(bool b) { calls.push_back(b ? "flag on" : "flag off"); }
  void Slid() { calls.push_back("slid"); }
  void Height(float h) { calls.push_back("height " + std::to_string(h).substr(0, 4)); }
  static void describe(Describer<Target>& d) {
    // Bindings find operations by these strings, not by the C++ method names, so a string changed
    // here must also change in the tests' bindOp and bindValue calls.
    d.op("ENTER_MOTO_BY_BUTTON", &Target::Enter);
    d.op("BikeAccelForward", &Target::Accel);
    d.op("ToggleTakcharkh", &Target::Tak);
    d.op("Flag", &Target::Flag);
    d.op("SliderTakcharkh", &Target::Slid);
    d.op("Height", &Target::Height);
  }
};

// An image drawn only outside its enclosing mask, the way a cut-out asks for it.
class Cutout final : public Image {
 public:
  UiMaterial materialForRendering() const override {
    // Starting from the base material keeps the rest of what Image sets up; only the comparison is
    // replaced.
    UiMaterial m = Image::materialForRendering();
    m.setInt("_StencilComp", 6);
    return m;
  }
};

// World coordinates serve directly as pointer coordinates because the fixture's screen has one
// pixel per canvas unit. The component's object must have a RectTransform, as the result is not
// checked.
Vec2 centreOf(Component& c) {
  Vec3 p = c.getComponent<RectTransform>()->worldCenter();
  return {p.x, p.y};
}
}  // namespace

class WidgetTest : public UiTest {
 protected:
  // Press and lift happen at the same point with the same pointer id, and no frame runs between
  // them.
  void click(Component& c) {
    events().pointerDown(0, centreOf(c));
    events().pointerUp(0, centreOf(c));
  }
  void SetUp() override {
    // The base set-up has to come first: it loads the scene that the handler object is created in.
    UiTest::SetUp();
    target = &scene->createObject("Handler").addComponent<Target>();
  }
  Target* target = nullptr;
};

TEST_F(WidgetTest, ButtonCallsBoundOperationsOnClickPressAndRelease) {
  Button& b = addButton(root(), "Enter", {{0.5f, 0.5f}, {0, 0}, {200, 80}}, Color::white(), "Ride");
  b.onClick.push_back(bindOp(*target, "ENTER_MOTO_BY_BUTTON"));
  b.onPress.push_back(bindOp(*target, "BikeAccelForward", 1.0f));
  b.onRelease.push_back(bindOp(*target, "BikeAccelForward", 0.0f));
  int heard = 0;
  b.clickListeners.push_back([&] { ++heard; });
  events().pointerDown(-1, centreOf(b));
  EXPECT_TRUE(b.pressed());
  EXPECT_EQ(b.targetGraphic->stateTint, b.pressedTint);
  events().pointerUp(-1, centreOf(b));
  // The release binding runs before the click binding, although onClick was filled first. Each
  // accelerator binding passes the fixed number it was given, 1 on press and 0 on release.
  EXPECT_EQ(target->calls, (std::vector<std::string>{"accel 1.00", "accel 0.00", "enter"}));
  EXPECT_EQ(heard, 1);
  // The count staying at 1 shows that a control that is not interactable ignores a full click.
  b.interactable = false;
  click(b);
  EXPECT_EQ(heard, 1);
}

TEST_F(WidgetTest, AButtonHiddenWhileHeldLetsGo) {
  Button& b = addButton(root(), "Throttle", {{0.5f, 0.5f}, {0, 0}, {200, 80}}, Color::white(), "Go");
  b.onPress.push_back(bindOp(*target, "BikeAccelForward", 1.0f));
  b.onRelease.push_back(bindOp(*target, "BikeAccelForward", 0.0f));
  events().pointerDown(0, centreOf(b));
  // Hiding the button must run its release binding at once, or the throttle would stay at 1 with
  // no button left to let go of.
  b.object().setActive(false);
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(target->calls, (std::vector<std::string>{"accel 1.00", "accel 0.00"}));
  // Shown again it holds nothing, and the finger's late lift releases nothing twice.
  b.object().setActive(true);
  events().pointerUp(0, centreOf(b));
  EXPECT_EQ(target->calls.size(), 2u);
}

TEST_F(WidgetTest, ABindingWithoutTargetWarnsOnce) {
  Button& b = addButton(root(), "Orphan", {{0.5f, 0.5f}, {0, 0}, {200, 80}}, Color::white());
  // The empty first field leaves the action without a target. Clicking twice then shows that the
  // warning is logged once, not once per click.
  b.onClick.push_back(UiAction{{}, "RestBike", {}, false});
  click(b);
  click(b);
  EXPECT_EQ(rt.log().count("A UI binding to \"RestBike\" has no target (destroyed or never set)"), 1u);
}

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOn) {
  ToggleGroup& group = root().object().addComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<std::string> heard;
  for (int i = 1; i <= 3; ++i) {
    // Centres 150 units apart with a height of 60 keep the toggles from overlapping, so a click
    // reaches just one of them.
    Toggle& tog =
        addToggle(root(), "Tak" + std::to_string(i), {{0.5f, 0.5f}, {0, 150.0f * i}, {300, 60}}, "style", &group);
    tog.onValueChanged.push_back(bindOp(*target, "ToggleTakcharkh", i));
    // The number is captured by value because the listener outlives the loop variable.
    tog.listeners.push_back([&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? " on" : " off")); });
    t.push_back(&tog);
  }
  // Set silently, so the lists below hold no entry for the first toggle going on.
  t[0]->setIsOnWithoutNotify(true);
  t[2]->onValueChanged.push_back(bindValue(*target, "Flag"));
  click(*t[2]);
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_FALSE(t[1]->isOn());
  EXPECT_TRUE(t[2]->isOn());
  // The toggle that loses goes off before the clicked one reports on.
  EXPECT_EQ(heard, (std::vector<std::string>{"1 off", "3 on"}));
  // A bindOp number is sent on either change, so "tak 1" comes from the first toggle going off.
  // bindValue passes the new state instead, hence "flag on".
  EXPECT_EQ(target->calls, (std::vector<std::string>{"tak 1", "tak 3", "flag on"}));
  EXPECT_FALSE(t[0]->graphic->enabled());
  EXPECT_TRUE(t[2]->graphic->enabled());
  // The on toggle of a group that needs one stays on when clicked.
  click(*t[2]);
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_EQ(heard.size(), 2u);
  group.allowSwitchOff = true;
  click(*t[2]);
  EXPECT_FALSE(group.anyTogglesOn());
  EXPECT_EQ(heard.back(), "3 off");
}

TEST_F(WidgetTest, SliderSetsValuesFromThePointerAndNotifiesChanges) {
  // Anchored and pivoted at the lower-left corner, the slider spans x from 100 to 1100. A press
  // 635 units in is 0.635 of the range 0 to 100, which is 63.5.
  Slider& s = addSlider(root(), "Height", {{0, 0}, {100, 100}, {1000, 40}, {0, 0}}, 0, 100);
  s.onValueChanged.push_back(bindOp(*target, "SliderTakcharkh"));
  s.onValueChanged.push_back(bindValue(*target, "Height"));
  std::vector<float> heard;
  s.listeners.push_back([&](float v) { heard.push_back(v); });
  events().pointerDown(0, {100 + 635, 120});
  EXPECT_FLOAT_EQ(s.value(), 63.5f);
  // Drags follow at once, with no threshold, and clamp at the ends.
  events().pointerMove(0, {100 + 637, 120});
  EXPECT_FLOAT_EQ(s.value(), 63.7f);
  events().pointerMove(0, {2000, 120});
  EXPECT_FLOAT_EQ(s.value(), 100);
  events().pointerUp(0, {2000, 120});
  // The lift adds no entry, since the value was already 100.
  EXPECT_EQ(heard, (std::vector<float>{63.5f, 63.7f, 100}));
  EXPECT_EQ(target->calls,
            (std::vector<std::string>{"slid", "height 63.5", "slid", "height 63.7", "slid", "height 100."}));
  EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 1);

  // Whole numbers round; an unchanged value sends nothing.
  s.wholeNumbers = true;
  s.setValue(40.4f);
  EXPECT_FLOAT_EQ(s.value(), 40);
  s.setValue(39.8f);
  // 40.4 rounded to 40 and sent the fourth notification; 39.8 also rounds to 40, so nothing more
  // was sent.
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
  EXPECT_FLOAT_EQ(s.handleRect->anchorMin.x, 0.4f);
  // An empty range is no division by zero.
  s.maxValue = 0;
  s.setValue(10);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
}

TEST_F(WidgetTest, ColorPickerShowsThePickedColourOnItsResult) {
  ColorPicker& p = addColorPicker(root(), "Nitro", {{0, 0}, {0, 200}, {500, 400}, {0, 0}}, Color(0, 0, 1, 1));
  ASSERT_TRUE(p.result);
  EXPECT_EQ(p.result->color, Color(0, 0, 1, 1));
  // Blue lies at 240 of 360 degrees, and hue is stored as a fraction of the circle.
  EXPECT_NEAR(p.hsv().h, 2.0f / 3, 1e-5f);
  // Square: saturation across, value up. Full saturation at half value: dark blue.
  float squareWidth = 500 * (1 - p.hueBarWidth - p.gap);
  events().pointerDown(0, {squareWidth, 200 + 200});
  Color c = p.result->color;
  EXPECT_NEAR(c.r, 0, 1e-4f);
  EXPECT_NEAR(c.b, 0.5f, 1e-4f);
  events().pointerUp(0, {squareWidth, 400});
  // Hue bar on the right: a third of the way up is green; the drag stays on the bar.
  events().pointerDown(1, {490, 200 + 400.0f / 3});
  // x = 100 lies over the square, but pointer 1 was pressed on the bar. Green stays at 0.5 because
  // the hue bar leaves the value picked earlier alone.
  events().pointerMove(1, {100, 200 + 400.0f / 3});
  c = p.result->color;
  EXPECT_NEAR(c.g, 0.5f, 1e-3f);
  EXPECT_NEAR(c.r, 0, 1e-3f);
  EXPECT_NEAR(c.b, 0, 1e-3f);
  Color white{1, 1, 1, 1};
  p.setup(white);
  EXPECT_EQ(p.result->color, white);
}

TEST_F(WidgetTest, MasksNestInTheStencilAndCutoutsDrawOutside) {
  Image& mask = addImage(root(), "Mask", {{0.5f, 0.5f}, {0, 0}, {200, 200}});
  // A hidden mask graphic must still be drawn to mark the stencil, so its batch is expected with
  // colour writes off.
  mask.object().addComponent<Mask>().showMaskGraphic = false;
  Image& inside = addImage(mask.transform(), "Inside", {{0.5f, 0.5f}, {0, 0}, {400, 400}}, Color(1, 0, 0, 1));
  Image& cut = mask.object().scene().createObject("Cut", &mask.transform()).addComponent<Cutout>();
  cut.rectTransform().stretch();
  (void)inside;
  DrawList list;
  scene->system<UiSystem>().buildDrawList(list);
  ASSERT_EQ(list.batches.size(), 4u);
  EXPECT_EQ(list.batches[0].stencilWrite, StencilWrite::Increment);
  EXPECT_FALSE(list.batches[0].colorWrite);
  EXPECT_EQ(list.batches[1].material.stencilComp, static_cast<int>(StencilComp::Equal));
  EXPECT_EQ(list.batches[1].material.stencilRef, 1);
  EXPECT_EQ(list.batches[2].material.getInt("_StencilComp"), 6);
  EXPECT_EQ(list.batches[2].material.stencilRef, 1);
  // The closing batch takes the mask's increment back after its children are drawn.
  EXPECT_EQ(list.batches[3].stencilWrite, StencilWrite::Decrement);
}

TEST_F(WidgetTest, ACopiedPanelHasItsOwnGroupAndBindings) {
  SceneObject& panel = createUiObject(root(), "Panel");
  ToggleGroup& group = panel.addComponent<ToggleGroup>();
  Toggle& a = addToggle(panel.transform(), "A", {{0.5f, 0.5f}, {0, 100}, {300, 60}}, "a", &group);
  Toggle& b = addToggle(panel.transform(), "B", {{0.5f, 0.5f}, {0, -100}, {300, 60}}, "b", &group);
  a.setIsOnWithoutNotify(true);
  SceneObject& copy = scene->instantiate(panel, &root());
  copy.transform().setLocalPosition({0, 0, 0});
  Toggle* ca = copy.transform().find("A")->object().getComponent<Toggle>();
  Toggle* cb = copy.transform().find("B")->object().getComponent<Toggle>();
  ASSERT_NE(ca, &a);
  // References that pointed inside the panel must point inside the copy; otherwise switching a
  // copied toggle would change the original's group.
  EXPECT_EQ(ca->group(), copy.getComponent<ToggleGroup>());
  EXPECT_EQ(cb->group(), copy.getComponent<ToggleGroup>());
  EXPECT_EQ(ca->graphic.get(), copy.transform().find("A/Background/Checkmark")->object().getComponent<Image>());
  cb->setIsOn(true);
  EXPECT_FALSE(ca->isOn());
  EXPECT_TRUE(a.isOn());  // the original group is untouched
  EXPECT_FALSE(b.isOn());
}

TEST_F(WidgetTest, SlicedImagesKeepTheirCornersAndFilledOnesCrop) {
  auto tex = std::make_shared<UiTexture>(32, 32);
  Image& img =
      addImage(root(), "Frame", {{0, 0}, {0, 0}, {200, 100}, {0, 0}}, Color::white(), Sprite{tex, {}, {8, 8, 8, 8}});
  img.type = Image::Type::Sliced;
  DrawList list;
  scene->system<UiSystem>().buildDrawList(list);
  // Slicing cuts the image into nine patches of four vertices each.
  ASSERT_EQ(list.vertices.size(), 9u * 4);
  // The lower-left patch is 8x8 units with the texture's 8x8 corner.
  EXPECT_EQ(list.vertices[2].position, Vec2(8, 8));
  // The 8 pixel border of a 32 pixel texture ends at 8 / 32 = 0.25.
  EXPECT_FLOAT_EQ(list.vertices[2].uv.x, 0.25f);
  // Borders wider than the rectangle shrink together instead of overlapping.
  img.rectTransform().sizeDelta = {8, 8};
  scene->system<UiSystem>().buildDrawList(list);
  // The same list is reused, so this also relies on the build dropping the earlier vertices, which
  // reached x = 200.
  for (const UiVertex& v : list.vertices) EXPECT_LE(v.position.x, 8);

  img.type = Image::Type::Filled;
  img.rectTransform().sizeDelta = {200, 100};
  img.fillMethod = Image::FillMethod::Radial360;
  img.fillAmount = 0.25f;  // a quarter from the top, clockwise: the upper-right quarter
  scene->system<UiSystem>().buildDrawList(list);
  for (const UiVertex& v : list.vertices) {
    // The centre of the 200x100 rectangle is (100, 50), so the upper-right quarter has no vertex
    // left of or below it.
    EXPECT_GE(v.position.x, 100 - 1e-3f);
    EXPECT_GE(v.position.y, 50 - 1e-3f);
  }
}
