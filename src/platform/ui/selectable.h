#pragma once
// Base of interactive controls: can be switched off (`interactable`), and
// tints its target graphic when pressed or disabled.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace orv {

class Graphic;

class Selectable : public Component {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // defaults to the object's own graphic
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable here and not locked by a CanvasGroup above.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }
  // Set by pointer dispatch while a press is held on the control.
  void SetPressed(bool pressed) { pressed_ = pressed; }
  // The tint the renderer multiplies into the target graphic.
  Color currentTint() const;

 protected:
  bool pressed_ = false;
};

}  // namespace orv
