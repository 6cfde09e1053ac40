#include "platform/ui/button.h"

#include "platform/core/game_object.h"

namespace orv {

void Button::OnPointerDown(PointerEventData&) {}
void Button::OnPointerUp(PointerEventData&) {}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace orv
