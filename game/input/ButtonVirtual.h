#pragma once
// An on-screen touch button: held, pressed-this-frame and released-this-frame flags.

#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Events.h"

namespace game {

class ButtonVirtual : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  bool IsPressed = false;        // between pointer down and pointer up
  bool IsPressedVisual = false;  // the same, read by the HUD animation
  bool IsPressedDown = false;    // from a pointer down until the end of that frame
  bool IsPressedUp = false;      // from a pointer up until the end of that frame

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  // A hidden button gets no pointer up: hiding releases it, so it cannot stay held unseen, and
  // a button hidden while held raises its release until the input system has seen it.
  void OnDisable() override;
  // Called by the input system after each pass: a release raised by hiding has been seen (no
  // routine runs on a hidden button to clear it at the end of the frame).
  void ReleaseSeen();
  static void describe(engine::Describer<ButtonVirtual>& d);

 private:
  bool releasedByHiding_ = false;  // IsPressedUp was raised by OnDisable and waits to be seen
  engine::Routine clearDownAtEndOfFrame();
  engine::Routine clearUpAtEndOfFrame();
};

}  // namespace game
