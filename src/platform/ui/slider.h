#pragma once
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace orv {

class RectTransform;

// A horizontal slider, left to right.
class Slider : public Selectable, public PointerDownHandler, public DragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;
  RectTransform* fillRect = nullptr;    // stretched from the left to the value
  RectTransform* handleRect = nullptr;  // placed at the value

  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  void SetFromPointer(const PointerEventData& e);
  float value_ = 0;
};

}  // namespace orv
