#include "driving/ui_steering_wheel_controller.h"

#include <cmath>

#include "driving/pointer_event_relay.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "vehicle/car_settings.h"

namespace orv {

namespace {
// Touches this close to the centre give no usable direction.
constexpr float kDeadRadiusPx = 20;
}  // namespace

float UISteeringWheelController::RoundInput(double share) {
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<float>(std::nearbyint(share * 100.0) / 100.0);
}

void UISteeringWheelController::Awake() {
  image_ = GetComponent<Image>();
  rect_ = GetComponent<RectTransform>();
  group_ = GetComponent<CanvasGroup>();
  if (!UI_Element) UI_Element = static_cast<Graphic*>(image_.get());
  if (Graphic* g = UI_Element.get()) {
    auto* relay = g->GetComponent<PointerEventRelay>();
    if (!relay) relay = g->gameObject()->AddComponent<PointerEventRelay>();
    Ref<UISteeringWheelController> self(this);
    relay->onPress = [self](PointerEventData& e) {
      if (self) self->PressEvent(e);
    };
    relay->onDrag = [self](PointerEventData& e) {
      if (self) self->DragEvent(e);
    };
    relay->onRelease = [self](PointerEventData& e) {
      if (self) self->ReleaseEvent(e);
    };
  }
  FindCentre();
}

bool UISteeringWheelController::Usable() const {
  return CarSettings::instance().mobileControllerType == MobileControllerType::SteeringWheel;
}

void UISteeringWheelController::FindCentre() {
  if (!rect_) return;
  Vector2 c[4];
  rect_->GetCanvasCorners(c);
  Vector2 mid = (c[0] + c[2]) * 0.5f;
  Canvas* canvas = GetComponentInParent<Canvas>();
  centre_ = canvas ? canvas->CanvasToScreen(mid) : mid;
}

float UISteeringWheelController::TouchAngle(Vector2 screenPx) const {
  Vector2 d = screenPx - centre_;
  if (d.sqrMagnitude() == 0) return 0;
  return std::fabs(Vector2::SignedAngle({0, 1}, d));
}

void UISteeringWheelController::PressEvent(PointerEventData& e) {
  if (!Usable()) return;
  // The window may have changed size since the wheel woke.
  FindCentre();
  pressed_ = true;
  lastTouchAngle_ = TouchAngle(e.screenPosition);
}

void UISteeringWheelController::DragEvent(PointerEventData& e) {
  if (!Usable() || !pressed_) return;
  const float angle = TouchAngle(e.screenPosition);
  const Vector2 d = e.screenPosition - centre_;
  if (d.magnitude() > kDeadRadiusPx) {
    // The angle from screen-up is unsigned: on the right half it grows
    // clockwise, on the left half it shrinks clockwise.
    if (d.x > 0)
      wheelAngle_ += angle - lastTouchAngle_;
    else
      wheelAngle_ -= angle - lastTouchAngle_;
  }
  wheelAngle_ =
      Mathf::Clamp(wheelAngle_, -steeringWheelMaximumsteerAngle, steeringWheelMaximumsteerAngle);
  lastTouchAngle_ = angle;
}

void UISteeringWheelController::ReleaseEvent(PointerEventData& e) {
  if (!pressed_) return;
  DragEvent(e);
  pressed_ = false;
}

void UISteeringWheelController::Update() {
  if (!Usable()) return;
  if (!rect_ || !group_) {
    gameObject()->SetActive(false);
    return;
  }
  if (!pressed_ && wheelAngle_ != 0)
    wheelAngle_ = Mathf::MoveTowards(wheelAngle_, 0, wheelReleasedSpeed * Time::deltaTime());
  Apply();
}

void UISteeringWheelController::Apply() {
  transform().SetLocalRotation(Quaternion::Euler(0, 0, -wheelAngle_));
  input = steeringWheelMaximumsteerAngle > 0
              ? RoundInput(static_cast<double>(wheelAngle_) / steeringWheelMaximumsteerAngle)
              : 0;
}

void UISteeringWheelController::OnDisable() {
  pressed_ = false;
  wheelAngle_ = 0;
  input = 0;
  if (gameObject()) transform().SetLocalRotation(Quaternion::identity());
}

}  // namespace orv
