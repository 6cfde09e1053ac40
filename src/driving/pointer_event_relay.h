#pragma once
// Hands the press, drag and release of the graphic it sits on to another
// component, for controls whose touch area is a different object.
#include <functional>

#include "platform/core/component.h"
#include "platform/ui/event_system.h"

namespace orv {

class PointerEventRelay : public Component,
                          public PointerDownHandler,
                          public PointerUpHandler,
                          public DragHandler {
 public:
  std::function<void(PointerEventData&)> onPress;
  std::function<void(PointerEventData&)> onDrag;
  std::function<void(PointerEventData&)> onRelease;

  void OnPointerDown(PointerEventData& e) override {
    if (onPress) onPress(e);
  }
  void OnDrag(PointerEventData& e) override {
    if (onDrag) onDrag(e);
  }
  void OnPointerUp(PointerEventData& e) override {
    if (onRelease) onRelease(e);
  }
};

}  // namespace orv
