#include "platform/ui/toggle.h"

#include "platform/core/game_object.h"

namespace orv {

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  if (checkmark) checkmark->SetActive(on);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
  if (checkmark && checkmark->activeSelf() != isOn_) checkmark->SetActive(isOn_);
}

}  // namespace orv
