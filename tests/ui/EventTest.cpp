/*
 * Feeds pointer input to the UI and checks which element receives which event. Recorder components
 * append what they get to one journal owned by the fixture, and tests compare its order, ids,
 * positions and deltas. Input arrives either as writes into the input state that a frame then
 * handles, or by direct pointerDown and pointerUp calls. The raycast tests need no journal and ask
 * what lies under a point. Positions are pixels on a 1920x1080 screen, so a centred element sits
 * at (960, 540).
 */
#include <string>
#include <vector>

#include "UiTestUtil.h"

using namespace engine;
using uitest::UiTest;

namespace {
// Writes every pointer event it receives into a shared journal.
class Recorder final : public Behaviour,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler {
 public:
  // Holds its own copy of the event data, so later events of the same pointer cannot change what
  // was recorded.
  struct Entry {
    std::string what;
    PointerEventData e;
  };
  // Not owned, and note() uses it without a null check, so it must be set before the first event
  // arrives. recorded() does that.
  std::vector<Entry>* journal = nullptr;
  void OnPointerDown(const PointerEventData& e) override { note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { note("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { note("begin", e); }
  void OnDrag(const PointerEventData& e) override { note("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { note("end", e); }

 private:
  void note(const char* what, const PointerEventData& e) { journal->push_back({name() + ":" + what, e}); }
};

std::vector<std::string> names(const std::vector<Recorder::Entry>& j) {
  std::vector<std::string> out;
  for (auto& e : j) out.push_back(e.what);
  return out;
}
}  // namespace

class EventTest : public UiTest {
 protected:
  // Every recorder gets the same journal, which keeps the order of events across different
  // elements visible.
  Recorder& recorded(Image& img) {
    Recorder& r = img.object().addComponent<Recorder>();
    r.journal = &journal;
    return r;
  }
  std::vector<Recorder::Entry> journal;
};

TEST_F(EventTest, TopMostRaycastTargetTakesThePointer) {
  Image& back = addImage(root(), "Back", {{0.5f, 0.5f}, {0, 0}, {400, 400}});
  // Front spans x 910 to 1110 and y 440 to 640, inside Back's 760 to 1160 and 340 to 740. So
  // (1000, 540) hits both, while (960, 700) is above Front and hits Back alone.
  Image& front = addImage(root(), "Front", {{0.5f, 0.5f}, {50, 0}, {200, 200}});
  Image& child = addImage(back.transform(), "Child", {{0.5f, 0.5f}, {-100, 0}, {100, 100}});
  // Drawn later is on top: Front over Back; a child over its parent.
  EXPECT_EQ(events().raycast({1000, 540}), &front);
  EXPECT_EQ(events().raycast({860, 540}), &child);
  EXPECT_EQ(events().raycast({960, 700}), &back);
  EXPECT_EQ(events().raycast({100, 100}), nullptr);
  // Not a raycast target, or inactive: the pointer falls through.
  front.raycastTarget = false;
  EXPECT_EQ(events().raycast({1000, 540}), &back);
  front.raycastTarget = true;
  front.object().setActive(false);
  EXPECT_EQ(events().raycast({1000, 540}), &back);
  // A canvas with a higher sorting order lies over the first one.
  Canvas& top = createCanvas(*scene, "Top");
  top.sortingOrder = 5;
  // Top was created later but has order 5 against 10, so it loses: the sorting order outranks
  // creation order. Raising it to 20 turns the result round.
  canvas->sortingOrder = 10;
  Image& over = addImage(top.transform(), "Over", {{0.5f, 0.5f}, {0, 0}, {100, 100}});
  EXPECT_EQ(events().raycast({960, 540}), &back);
  top.sortingOrder = 20;
  EXPECT_EQ(events().raycast({960, 540}), &over);
}

TEST_F(EventTest, MaskedChildrenTakePointersOnlyInsideTheMask) {
  Image& window = addImage(root(), "Window", {{0.5f, 0.5f}, {0, 0}, {100, 100}});
  window.object().addComponent<Mask>();
  Image& content = addImage(window.transform(), "Content", {{0.5f, 0.5f}, {0, 0}, {400, 100}});
  EXPECT_EQ(events().raycast({960, 540}), &content);
  // Content reaches to x = 1160, but the mask ends at 1010. At 1100 the content is cut away and
  // the window is not there either, so nothing is hit.
  EXPECT_EQ(events().raycast({1100, 540}), nullptr);
}

TEST_F(EventTest, MouseClickAndDragCarryIdsPositionsAndDeltas) {
  Image& pad = addImage(root(), "Pad", {{0.5f, 0.5f}, {0, 0}, {400, 400}});
  recorded(pad);
  frame([](InputState& in) {
    in.setMousePosition({900, 500});
    in.setKey(mouseKey(0), true);
  });
  frame([](InputState& in) { in.setMousePosition({905, 502}); });  // under the drag threshold
  frame([](InputState& in) { in.setMousePosition({940, 530}); });
  frame([](InputState& in) {
    in.setMousePosition({950, 540});
    in.setKey(mouseKey(0), false);
  });
  // The second drag comes from the release frame: its move to (950, 540) is handled before the
  // button goes up. A click still follows the drag because the release lands on the same element,
  // and the end of the drag comes last.
  EXPECT_EQ(names(journal), (std::vector<std::string>{"Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up",
                                                      "Pad:click", "Pad:end"}));
  for (auto& e : journal) EXPECT_EQ(e.e.pointerId, kMousePointerId) << e.what;
  EXPECT_EQ(journal[0].e.position, Vec2(900, 500));
  EXPECT_EQ(journal[1].e.delta, Vec2(35, 28));  // since the previous event at (905, 502)
  EXPECT_EQ(journal[2].e.position, Vec2(940, 530));
  EXPECT_EQ(journal[3].e.delta, Vec2(10, 10));
  EXPECT_EQ(journal[4].e.pressPosition, Vec2(900, 500));
  EXPECT_FALSE(journal[4].e.pressEventCamera);  // an overlay canvas has no camera
}

TEST_F(EventTest, ReleaseAwayFromThePressedElementIsNoClick) {
  Image& a = addImage(root(), "A", {{0.5f, 0.5f}, {-300, 0}, {200, 200}});
  Image& b = addImage(root(), "B", {{0.5f, 0.5f}, {300, 0}, {200, 200}});
  recorded(a);
  recorded(b);
  // The points are the centres of the two elements: 960 - 300 = 660 for A and 960 + 300 = 1260 for
  // B.
  events().pointerDown(-1, {660, 540});
  events().pointerUp(-1, {1260, 540});
  // The press owner hears the release wherever it happens; nobody hears a click.
  EXPECT_EQ(names(journal), (std::vector<std::string>{"A:down", "A:up"}));
}

TEST_F(EventTest, TwoFingersOnOneControl) {
  Image& stick = addImage(root(), "Stick", {{0.5f, 0.5f}, {0, 0}, {400, 400}});
  recorded(stick);
  frame([](InputState& in) {
    in.touch(0, TouchPhase::Began, {900, 500});
    in.touch(1, TouchPhase::Began, {1000, 600});
  });
  frame([](InputState& in) {
    in.touch(0, TouchPhase::Moved, {920, 500});
    in.touch(1, TouchPhase::Moved, {1000, 640});
  });
  frame([](InputState& in) { in.touch(0, TouchPhase::Ended, {920, 500}); });
  frame([](InputState& in) { in.touch(1, TouchPhase::Ended, {1000, 640}); });
  std::vector<std::string> seen;
  // The pointer id is added to each name, so the two fingers can be told apart. Each has its own
  // down, drag and click sequence, and lifting finger 0 leaves finger 1's drag open.
  for (auto& e : journal) seen.push_back(e.what + std::to_string(e.e.pointerId));
  EXPECT_EQ(seen, (std::vector<std::string>{"Stick:down0", "Stick:down1", "Stick:begin0", "Stick:drag0", "Stick:begin1",
                                            "Stick:drag1", "Stick:up0", "Stick:click0", "Stick:end0", "Stick:up1",
                                            "Stick:click1", "Stick:end1"}));
  EXPECT_EQ(journal[3].e.delta, Vec2(20, 0));
  EXPECT_EQ(journal[5].e.delta, Vec2(0, 40));
}

TEST_F(EventTest, HandlersOnParentsReceiveEventsFromChildren) {
  Image& button = addImage(root(), "Button", {{0.5f, 0.5f}, {0, 0}, {300, 100}});
  // The icon lies under the pointer at the button's centre but has no handler, so the events go up
  // to its parent.
  addImage(button.transform(), "Icon", {{0.5f, 0.5f}, {0, 0}, {50, 50}});
  recorded(button);
  events().pointerDown(-1, {960, 540});
  events().pointerUp(-1, {960, 540});
  EXPECT_EQ(names(journal), (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(EventTest, ScriptedPressesLandAtTheElementCentreBeforeUpdates) {
  Image& b = addImage(root(), "Throttle", {{1, 0}, {-200, 200}, {100, 100}});
  recorded(b);
  frame([](InputState& in) { in.queueUiPress({"Throttle", true}); });
  frame([](InputState& in) { in.queueUiPress({"Throttle", false}); });
  // An unknown name adds nothing to the journal and leaves one log line.
  frame([](InputState& in) { in.queueUiPress({"Nothing", true}); });
  ASSERT_EQ(names(journal), (std::vector<std::string>{"Throttle:down", "Throttle:up", "Throttle:click"}));
  // The anchor is the lower-right corner (1920, 0), and the offset (-200, 200) gives (1720, 200).
  EXPECT_EQ(journal[0].e.position, Vec2(1720, 200));
  EXPECT_EQ(journal[0].e.pointerId, kScriptedPointerBase);
  EXPECT_EQ(rt.log().count("UI press names no active UI element: Nothing"), 1u);
}

TEST_F(EventTest, AHandlerMayDestroyWhatItWasPressedOn) {
  class Destroyer final : public Behaviour, public PointerDownHandler {
   public:
    void OnPointerDown(const PointerEventData&) override { engine::destroy(object()); }
  };
  Image& b = addImage(root(), "Doomed", {{0.5f, 0.5f}, {0, 0}, {100, 100}});
  b.object().addComponent<Destroyer>();
  frame([](InputState& in) { in.touch(0, TouchPhase::Began, {960, 540}); });
  // The pressed element is already gone when this release arrives, so the event code must not
  // reach for it.
  frame([](InputState& in) { in.touch(0, TouchPhase::Ended, {960, 540}); });
  EXPECT_EQ(scene->find("Doomed"), nullptr);
}
