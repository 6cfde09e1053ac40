#include "driving/hold_button.h"

#include <algorithm>

namespace orv {

float HoldButton::input() const {
  if (!isActiveAndEnabled() || !IsInteractable()) return 0;
  return held() ? 1.0f : 0.0f;
}

void HoldButton::OnPointerDown(PointerEventData& e) {
  if (std::find(fingers_.begin(), fingers_.end(), e.pointerId) == fingers_.end())
    fingers_.push_back(e.pointerId);
}

void HoldButton::OnPointerUp(PointerEventData& e) { std::erase(fingers_, e.pointerId); }

void HoldButton::OnDisable() {
  fingers_.clear();
  pressed_ = false;
}

}  // namespace orv
