#pragma once
// Placement of an on-screen object inside its parent's rectangle, in canvas
// units (y up, origin at the canvas's bottom-left corner).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace orv {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The rectangle relative to this object's pivot (local units).
  Rect rect() const;
  // Local-to-canvas transform: the parent's, then the pivot's position, then
  // the Transform's rotation and scale.
  Matrix4x4 canvasMatrix() const;
  // The four corners in canvas units (bottom-left, top-left, top-right, bottom-right).
  void GetCanvasCorners(Vector2 out[4]) const;
  // Whether a canvas point lies inside the (possibly rotated/scaled) rectangle.
  bool ContainsCanvasPoint(Vector2 p) const;
  Vector2 canvasCenter() const;
  RectTransform* parentRect() const;

  // Convenience for layout code.
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
  void SetSizeWithCurrentAnchors(int axis, float size);

 private:
  Rect ParentLocalRect() const;
};

}  // namespace orv
