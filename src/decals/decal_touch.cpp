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
  if (changed_ && fingers.empty() && !keys && !Input::GetMouseButton(1)) {
    changed_ = false;
    OnGestureEnded.Raise();
  }
}

void DecalTouch::Apply(float dx, float dy, float twistDegrees, float pinch, int fingers) {
  if (!decal || !canGetInput) return;
  Transform& t = decal->transform();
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
  if (twistDegrees != 0)
    t.SetLocalRotation(t.localRotation() * Quaternion::Euler(0, 0, twistDegrees));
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
  Vector3 p = t.localPosition();
  t.SetLocalPosition({p.x + d.x * Sensitivity * px, p.y + d.y * Sensitivity * px, p.z});
}

void DecalTouch::RegisterOps() {
  Ops::Method("DecalTouch.LeftView", &DecalTouch::LeftView);
  Ops::Method("DecalTouch.TopView", &DecalTouch::TopView);
  Ops::Method("DecalTouch.RightView", &DecalTouch::RightView);
  Ops::Method("DecalTouch.SetScaleX", &DecalTouch::SetScaleX);
  Ops::Method("DecalTouch.SetScaleY", &DecalTouch::SetScaleY);
}

}  // namespace orv
