#pragma once
// The root of an on-screen UI tree. Scales a reference resolution (1280 x 720)
// to the window, blending width and height matches in log space.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace orv {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int w, int h);  // set by the window backend
  static float dpi();
};

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  void Awake() override;
  void OnDestroy() override;
  float scaleFactor() const;
  Vector2 size() const;  // canvas units covering the window
  // Canvas units <-> window pixels (both y up from the bottom-left).
  Vector2 ScreenToCanvas(Vector2 px) const { return px / scaleFactor(); }
  Vector2 CanvasToScreen(Vector2 c) const { return c * scaleFactor(); }

  static const std::vector<Canvas*>& all();
};

}  // namespace orv
