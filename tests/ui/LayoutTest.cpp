/*
 * Checks the arithmetic that places UI rectangles on the screen: anchors and pivots, canvas
 * scaling, rotation, nested scale, and the way back from a screen point to a local one. Tests
 * build elements under the fixture's canvas and compare worldCorners(), where index 0 is the
 * lower-left and 2 the upper-right corner, with values worked out by hand. The last test sends
 * zero-sized elements through drawing and pointer events and asks for finite numbers.
 */
#include "UiTestUtil.h"

using namespace engine;
using uitest::UiTest;

// The size is the anchor span plus sizeDelta, and the position moves the pivot from the anchor.
// For the upper-right corner case the pivot lands at (1160 - 10, 640 - 20) = (1150, 620); taking
// off 100x50 gives (1050, 570).
struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec2 lowerLeft, size;  // expected, in screen pixels
};

// The parent is 400x200 centred on a 1920x1080 screen: it spans (760,440)-(1160,640).
const LayoutCase kLayoutCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515}, {100, 50}},
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {770, 460}, {100, 50}},
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1050, 570}, {100, 50}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {770, 460}, {380, 160}},
    {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {760, 445}, {400, 30}},
    {"pivot at upper-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {960, 490}, {100, 50}},
    {"stretch with off-centre pivot", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {765, 445}, {390, 190}},
};

TEST_F(UiTest, AnchorsAndPivotsPlaceRectangles) {
  SceneObject& parent = createUiObject(root(), "Parent");
  parent.getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {400, 200});
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = createUiObject(parent.transform(), c.what);
    auto* r = o.getComponent<RectTransform>();
    // Set field by field because place() takes a single anchor point, while the stretched cases
    // need two different ones.
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.anchoredPosition;
    r->sizeDelta = c.sizeDelta;
    auto corners = r->worldCorners();
    EXPECT_NEAR(corners[0].x, c.lowerLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.lowerLeft.y, 1e-3f);
    EXPECT_NEAR(corners[2].x - corners[0].x, c.size.x, 1e-3f);
    EXPECT_NEAR(corners[2].y - corners[0].y, c.size.y, 1e-3f);
  }
}

TEST_F(UiTest, StretchInsetsKeepEdgesWhateverThePivot) {
  SceneObject& o = createUiObject(root(), "Panel");
  auto* r = o.getComponent<RectTransform>();
  // The pivot is set before stretch(), which must then find a position that keeps the insets for
  // this off-centre pivot.
  r->pivot = {0.2f, 0.9f};
  r->stretch({10, 20}, {30, 40});
  auto c = r->worldCorners();
  EXPECT_NEAR(c[0].x, 10, 1e-3f);
  EXPECT_NEAR(c[0].y, 20, 1e-3f);
  EXPECT_NEAR(c[2].x, 1920 - 30, 1e-3f);
  EXPECT_NEAR(c[2].y, 1080 - 40, 1e-3f);
}

struct ScaleCase {
  Vec2 screen;
  float match;
  float scale;
};

TEST_F(UiTest, CanvasScalesFromTheReferenceResolution) {
  // A 3840x1080 screen is 2 times the reference width and 1 times its height. Match 0 takes the
  // width ratio, 1 the height ratio, and 0.5 their geometric mean, the root of 2. An empty screen
  // falls back to 1.
  const ScaleCase cases[] = {
      {{1920, 1080}, 0.5f, 1}, {{1280, 720}, 0.5f, 2.0f / 3},         {{3840, 1080}, 0, 2},
      {{3840, 1080}, 1, 1},    {{3840, 1080}, 0.5f, std::sqrt(2.0f)}, {{0, 0}, 0.5f, 1},
  };
  for (const ScaleCase& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(c.screen), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // An element in the upper-right corner of the reference layout stays there on a smaller screen.
  rt.input().setScreenSize({1280, 720});
  canvas->matchWidthOrHeight = 0.5f;
  SceneObject& o = createUiObject(root(), "Corner");
  o.getComponent<RectTransform>()->place({1, 1}, {0, 0}, {192, 108}, {1, 1});
  auto c = o.getComponent<RectTransform>()->worldCorners();
  EXPECT_NEAR(c[2].x, 1280, 1e-2f);
  EXPECT_NEAR(c[2].y, 720, 1e-2f);
  // 192 reference units at a scale of 2/3 are 128 pixels.
  EXPECT_NEAR(c[2].x - c[0].x, 128, 1e-2f);
}

TEST_F(UiTest, WorldRotationTurnsANeedleAndScaleNests) {
  SceneObject& needle = createUiObject(root(), "Needle");
  auto* r = needle.getComponent<RectTransform>();
  // The pivot is the middle of the left end, so the needle swings about that end and its centre
  // stays 50 units away.
  r->place({0.5f, 0.5f}, {0, 0}, {100, 10}, {0, 0.5f});
  // A world rotation of -90 degrees about z turns the needle clockwise: it then points down.
  needle.transform().setRotation(euler(0, 0, -90));
  Vec3 c = r->worldCenter();
  EXPECT_NEAR(c.x, 960, 1e-3f);
  EXPECT_NEAR(c.y, 540 - 50, 1e-3f);

  SceneObject& parent = createUiObject(root(), "Scaled");
  parent.getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {100, 100});
  parent.transform().setLocalScale({2, 2, 1});
  SceneObject& child = createUiObject(parent.transform(), "Child");
  child.getComponent<RectTransform>()->place({1, 1}, {0, 0}, {10, 10}, {1, 1});
  auto cc = child.getComponent<RectTransform>()->worldCorners();
  // The parent's corner is 50 units from its centre, doubled to 100 by the scale; the child's 10
  // units become 20.
  EXPECT_NEAR(cc[2].x, 960 + 100, 1e-3f);
  EXPECT_NEAR(cc[2].x - cc[0].x, 20, 1e-3f);
}

TEST_F(UiTest, ScreenPointToLocalPointIncludingTheMiss) {
  SceneObject& o = createUiObject(root(), "Pad");
  auto* r = o.getComponent<RectTransform>();
  r->place({0, 0}, {100, 100}, {200, 100}, {1, 0});  // pivot at the lower-right corner
  Vec2 local{-1, -1};
  // The pivot is at (100, 100), so (50, 150) is 50 to its left and 50 above.
  ASSERT_TRUE(screenPointToLocalPointInRectangle(*r, {50, 150}, nullptr, local));
  EXPECT_NEAR(local.x, -50, 1e-3f);
  EXPECT_NEAR(local.y, 50, 1e-3f);
  // Rotated in the screen plane, local axes turn with it.
  o.transform().setRotation(euler(0, 0, 90));
  // After a quarter turn local x points up the screen, so the 30 pixels above the pivot come out
  // as x.
  ASSERT_TRUE(screenPointToLocalPointInRectangle(*r, {100, 130}, nullptr, local));
  EXPECT_NEAR(local.x, 30, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  // Turned edge-on to the screen the plane is never hit: the conversion fails and leaves the output.
  o.transform().setRotation(euler(0, 90, 0));
  local = {7, 7};
  EXPECT_FALSE(screenPointToLocalPointInRectangle(*r, {100, 130}, nullptr, local));
  EXPECT_EQ(local, Vec2(7, 7));
  // A zero scale collapses the rectangle: no division by zero, just a miss.
  o.transform().setRotation(Quat(1, 0, 0, 0));
  o.transform().setLocalScale({0, 0, 0});
  EXPECT_FALSE(screenPointToLocalPointInRectangle(*r, {100, 130}, nullptr, local));
}

TEST_F(UiTest, ZeroSizedRectanglesAreHarmless) {
  Image& img = addImage(root(), "Empty", {{0.5f, 0.5f}, {0, 0}, {0, 0}});
  Text& txt = addText(root(), "EmptyText", {{0.5f, 0.5f}, {0, 0}, {0, 0}}, "دستروا long words wrap", 24);
  // A track without length gives nothing to measure the drag below against, yet the value must
  // stay finite.
  Slider& s = addSlider(root(), "Flat", {{0.5f, 0.5f}, {0, 0}, {0, 0}}, 0, 10);
  s.setValue(5);
  DrawList list;
  scene->system<UiSystem>().buildDrawList(list);
  events().pointerDown(0, {960, 540});
  events().pointerMove(0, {990, 540});
  events().pointerUp(0, {990, 540});
  EXPECT_TRUE(std::isfinite(s.value()));
  EXPECT_FALSE(txt.layout().lines.empty());
  for (const UiVertex& v : list.vertices) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  (void)img;
}
