#pragma once
// Placement of an on-screen object inside its parent's rectangle, in canvas
// units (y up, origin at the canvas's bottom-left corner).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/rect.h"

namespace orv {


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
