#pragma once
// The on-screen steering wheel: turned by dragging a finger around its
// centre, it springs back to the middle when let go. `input` is the wheel's
// angle as a share of its largest angle, -1 (full left) .. 1 (full right).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
struct PointerEventData;

class UISteeringWheelController : public Component {
 public:
  // The graphic that receives the touches; the wheel's own image when unset.
  Ref<Graphic> UI_Element;
  float wheelReleasedSpeed = 200;  // degrees per second
  float steeringWheelMaximumsteerAngle = 270;
  float input = 0;

  float GetSteeringWheelInput() const { return input; }
  float wheelAngle() const { return wheelAngle_; }
  bool pressed() const { return pressed_; }

  void PressEvent(PointerEventData& e);
  void DragEvent(PointerEventData& e);
  void ReleaseEvent(PointerEventData& e);

  // angle / maximum to two decimals, halves to the even neighbour.
  static float RoundInput(double share);

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool Usable() const;
  void FindCentre();
  // 0..180 degrees between screen-up and the direction from the centre.
  float TouchAngle(Vector2 screenPx) const;
  void Apply();

  Ref<Image> image_;
  Ref<RectTransform> rect_;
  Ref<CanvasGroup> group_;
  float wheelAngle_ = 0;
  float lastTouchAngle_ = 0;
  bool pressed_ = false;
  Vector2 centre_;
};

}  // namespace orv
