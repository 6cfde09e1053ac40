#pragma once
// Pointer dispatch for the UI: every frame the touches are ray-cast against
// the graphics of the active canvases (top-most first) and press, drag,
// release and click go to the first handler found on the hit object or its
// ancestors.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace orv {

class Canvas;
class Graphic;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;  // canvas units of the canvas that was hit
  Vector2 delta;     // canvas units since the last frame
  Vector2 pressPosition;
  Vector2 screenPosition;              // window pixels
  GameObject* pointerPress = nullptr;  // object that received the press
  GameObject* pointerDrag = nullptr;
  Canvas* canvas = nullptr;
  bool dragging = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) {}
  virtual void OnDrag(PointerEventData& e) = 0;
  virtual void OnEndDrag(PointerEventData& e) {}
};

class EventSystem {
 public:
  // Top-most graphic under a window-pixel position, or null.
  static Graphic* Raycast(Vector2 screenPx);
  // Whether a pointer (touch id; the mouse is 0) is over a UI control.
  static bool IsPointerOverGameObject(int pointerId = 0);
  static bool IsScreenPointOverUI(Vector2 screenPx) { return Raycast(screenPx) != nullptr; }
  // Drag distance in window pixels before a press becomes a drag.
  static float dragThreshold;
  // Runs once per frame from the frame loop (after input).
  static void Process();
  static void Reset();
  // The input field being edited, if any.
  static GameObject* selected();
  static void SetSelected(GameObject* go);
};

}  // namespace orv
