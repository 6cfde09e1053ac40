#pragma once
#include "platform/core/component.h"
#include "platform/ui/event_system.h"

namespace orv {

class RectTransform;

// Drags a content rectangle inside a viewport that clips it, clamped at the
// edges, with inertia after release; the mouse wheel scrolls it while the
// pointer is over the view.
class ScrollRect : public Component, public DragHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // defaults to the own rectangle; clips drawing and raycasts
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the velocity left after one second
  float wheelStep = 80;             // canvas units per notch of the mouse wheel

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  // 0..1 along each axis (0 = left / bottom).
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  RectTransform* viewRect() const;

 private:
  void Clamp();
  void ScrollByWheel();
  Vector2 velocity_{};
  bool dragging_ = false;
};

}  // namespace orv
