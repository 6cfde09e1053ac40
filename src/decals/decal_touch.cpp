#include "decals/decal_touch.h"

#include <algorithm>
#include <cmath>

#include "garage/camera_rotate.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/ops.h"
#include "platform/scene_render/camera.h"
#include "platform/ui/finger_gestures.h"

namespace orv {

void DecalTouch::Awake() { FingerGestures::Ensure(); }

void DecalTouch::Start() {
  if (GameObject* go = GameObject::Find("CameraDiffuse")) camera_ = go->GetComponent<Camera>();
  if (!camRotate) camRotate = CameraRotate::instance.get();
}

void DecalTouch::LeftView() {
  viewType = View::Left;
  if (camRotate) camRotate->SetDecalPosition({8, 90, 0}, false);
}

void DecalTouch::TopView() {
  viewType = View::Top;
  if (camRotate) camRotate->SetDecalPosition({92, 0, 0}, true);
}

void DecalTouch::RightView() {
  viewType = View::Right;
  if (camRotate) camRotate->SetDecalPosition({8, -90, 0}, false);
}

void DecalTouch::Update() {
  if (!decal || !canGetInput) {
    changed_ = false;
    return;
  }
  auto fingers = FingerGestures::GetFingers();
  Vector2 move = FingerGestures::ScreenDelta(fingers);
  float twist = FingerGestures::TwistDegrees(fingers);
  const bool keys = Input::GetKey(KeyCode::Q) || Input::GetKey(KeyCode::E);
  if (Input::GetKey(KeyCode::Q)) twist += keyTwistDegreesPerSecond * Time::unscaledDeltaTime();
  if (Input::GetKey(KeyCode::E)) twist -= keyTwistDegreesPerSecond * Time::unscaledDeltaTime();
  const float pinch = FingerGestures::PinchScale(fingers);
  Apply(move.x, move.y, twist, pinch, static_cast<int>(fingers.size()));
  if (pinch != 1 || twist != 0 || move.sqrMagnitude() > 1e-10f) changed_ = true;
  // The wheel pinches without fingers: each notch is a gesture of its own.
  if (fingers.empty() && !keys && !Input::GetMouseButton(1)) {
    resync_ = true;
    if (changed_) {
      changed_ = false;
      OnGestureEnded.Raise();
    }
  }
}

float DecalTouch::SnapAngle(float degrees) const {
  float a = std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
  if (!snapping) return a;
  const float quarter = std::floor(a / 90) * 90;
  for (float s : {0.0f, 15.0f, 45.0f, 75.0f, 90.0f})
    if (std::fabs(a - (quarter + s)) <= snapDegrees) return std::fmod(quarter + s, 360.0f);
  return a;
}

void DecalTouch::Apply(float dx, float dy, float twistDegrees, float pinch, int fingers) {
  if (!decal || !canGetInput) return;
  Transform& t = decal->transform();
  // A new gesture (or another decal) starts from where the decal stands.
  if (resync_ || tracked_.get() != decal.get()) {
    tracked_ = decal;
    resync_ = false;
    rawPosition_ = {t.localPosition().x, t.localPosition().y};
    rawRotation_ = t.localEulerAngles().z;
  }
  if (pinch != 1) {
    const float p = std::pow(pinch, Sensitivity);
    Vector3 s = t.localScale();
    auto limit = [&](float v) { return std::clamp(v, minScale, maxScale); };
    if (isOnlyX)
      s.x = limit(p * s.x);
    else if (isOnlyY)
      s.y = limit(p * s.y);
    else
      s = {limit(p * s.x), limit(p * s.y), s.z};
    t.SetLocalScale(s);
  }
  if (twistDegrees != 0) {
    rawRotation_ += twistDegrees;
    Vector3 e = t.localEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, SnapAngle(rawRotation_)});
  }
  if (dx * dx + dy * dy < 1e-10f || fingers > 1) return;
  Vector2 d{dx, dy};
  if (viewType == View::Right) d = {-dy, dx};
  if (viewType == View::Left) d = {dy, -dx};
  Camera* cam = camera_.get();
  if (!cam || !cam->targetTexture) {
    Debug::LogError(
        "Failed to find camera. Either tag your camera as MainCamera, or set one in this "
        "component.");
    return;
  }
  // The layer containers are unscaled and square to the camera: a texture
  // pixel is 1 / resolution of a local unit.
  const float px = 1.0f / static_cast<float>(cam->targetTexture->width());
  rawPosition_ = rawPosition_ + d * (Sensitivity * px);
  Vector2 shown = rawPosition_;
  if (snapping) {
    if (std::fabs(shown.x - snapCentre.x) < snapDistance) shown.x = snapCentre.x;
    if (std::fabs(shown.y - snapCentre.y) < snapDistance) shown.y = snapCentre.y;
  }
  t.SetLocalPosition({shown.x, shown.y, t.localPosition().z});
}

void DecalTouch::RegisterOps() {
  Ops::Method("DecalTouch.LeftView", &DecalTouch::LeftView);
  Ops::Method("DecalTouch.TopView", &DecalTouch::TopView);
  Ops::Method("DecalTouch.RightView", &DecalTouch::RightView);
  Ops::Method("DecalTouch.SetScaleX", &DecalTouch::SetScaleX);
  Ops::Method("DecalTouch.SetScaleY", &DecalTouch::SetScaleY);
  Ops::Method("DecalTouch.SetSnapping", &DecalTouch::SetSnapping);
}

}  // namespace orv
