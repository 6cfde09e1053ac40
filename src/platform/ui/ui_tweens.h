#pragma once
// Tweens of UI properties, on top of the core's tween engine:
//
//   UiTween::MoveY(rect, 0, 0.3f).SetEase(Ease::OutQuart).SetDelay(0.15f);
//   UiTween::Alpha(panel, 0, 0.2f).SetIgnoreTimeScale();
#include "platform/core/math.h"
#include "platform/core/tween.h"

namespace orv {

class GameObject;
class RectTransform;

class UiTween {
 public:
  // Anchored position of a RectTransform (canvas units).
  static Tween& MoveX(RectTransform* rect, float to, float duration);
  static Tween& MoveY(RectTransform* rect, float to, float duration);
  static Tween& Move(RectTransform* rect, Vector2 to, float duration);
  // Opacity of the object's graphic (else its CanvasGroup, else the graphics below it).
  static Tween& Alpha(GameObject* go, float to, float duration);
  // Colour of the object's graphic.
  static Tween& ColorTo(GameObject* go, Color to, float duration);
};

}  // namespace orv
