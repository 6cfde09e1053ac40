#pragma once
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace orv {

class Toggle : public Selectable, public PointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;
  GameObject* checkmark = nullptr;  // shown while on

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  bool isOn_ = false;
};

}  // namespace orv
