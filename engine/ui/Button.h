#pragma once
// A push button: click bindings, plus press and release bindings for hold-to-act controls
// (throttle on press, neutral on release). Tints its target graphic while pressed.

#include <functional>
#include <vector>

#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiAction.h"

namespace engine {

class Button final : public Behaviour, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;  // the image on this object when not set
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  std::vector<UiAction> onClick;
  std::vector<UiAction> onPress;
  std::vector<UiAction> onRelease;
  std::vector<std::function<void()>> clickListeners;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;
  void OnDisable() override;
  void Update() override;
  bool pressed() const { return pressCount_ > 0; }

  static void describe(Describer<Button>& d);

 private:
  void showState();
  int pressCount_ = 0;
};

}  // namespace engine
