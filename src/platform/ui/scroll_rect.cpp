#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace orv {

RectTransform* ScrollRect::viewRect() const {
  return viewport ? viewport : GetComponent<RectTransform>();
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!content) return;
  Vector2 d{horizontal ? e.delta.x : 0, vertical ? e.delta.y : 0};
  content->anchoredPosition += d;
  float dt = Time::unscaledDeltaTime();
  if (dt > 0) velocity_ = d / dt;
  Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

// The mouse wheel scrolls the list under the pointer.
void ScrollRect::ScrollByWheel() {
  const float wheel = Input::mouseScrollDelta();
  RectTransform* view = viewRect();
  if (wheel == 0 || dragging_ || !view) return;
  Canvas* canvas = GetComponentInParent<Canvas>();
  if (!canvas || !view->ContainsCanvasPoint(canvas->ScreenToCanvas(Input::mousePosition()))) return;
  // Wheel up (positive) goes back toward the start of the list.
  if (vertical)
    content->anchoredPosition.y -= wheel * wheelStep;
  else if (horizontal)
    content->anchoredPosition.x += wheel * wheelStep;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  ScrollByWheel();
  float dt = Time::unscaledDeltaTime();
  if (!dragging_ && inertia && velocity_.sqrMagnitude() > 1) {
    content->anchoredPosition += velocity_ * dt;
    velocity_ *= std::pow(decelerationRate, dt);
  } else if (!dragging_) {
    velocity_ = {};
  }
  Clamp();
}

// Content smaller than the view rests at its start; larger content never
// shows a gap at either end.
void ScrollRect::Clamp() {
  RectTransform* view = viewRect();
  if (!content || !view) return;
  Rect v = view->rect();
  Rect c = content->rect();
  for (int axis = 0; axis < 2; ++axis) {
    float vs = axis == 0 ? v.width : v.height;
    float cs = axis == 0 ? c.width : c.height;
    float& pos = axis == 0 ? content->anchoredPosition.x : content->anchoredPosition.y;
    float slack = std::max(0.0f, cs - vs);
    // Horizontal content scrolls to negative x, vertical content to positive y.
    float lo = axis == 0 ? -slack : 0, hi = axis == 0 ? 0 : slack;
    float before = pos;
    pos = Mathf::Clamp(pos, lo, hi);
    if (pos != before) (axis == 0 ? velocity_.x : velocity_.y) = 0;
  }
}

Vector2 ScrollRect::normalizedPosition() const {
  RectTransform* view = viewRect();
  if (!content || !view) return {};
  Rect v = view->rect(), c = content->rect();
  float sx = std::max(0.0f, c.width - v.width), sy = std::max(0.0f, c.height - v.height);
  return {sx > 0 ? -content->anchoredPosition.x / sx : 0,
          sy > 0 ? 1 - content->anchoredPosition.y / sy : 1};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  RectTransform* view = viewRect();
  if (!content || !view) return;
  Rect v = view->rect(), c = content->rect();
  float sx = std::max(0.0f, c.width - v.width), sy = std::max(0.0f, c.height - v.height);
  content->anchoredPosition = {-p.x * sx, (1 - p.y) * sy};
}

}  // namespace orv
