#include "garage/camera_rotate.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/event_system.h"

namespace orv {

namespace {
// The fixed per-frame step every smoothing uses, whatever the frame time.
constexpr float kStep = 0.02f;
}  // namespace

void CameraRotate::Awake() {
  if (!instance) instance = this;
}

void CameraRotate::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void CameraRotate::Start() {
  Transform& t = transform();
  if (!targetObject) {
    GameObject* target = GameObject::Create("Cam Target");
    target->transform().SetPosition(t.position() + t.forward() * averageDistance);
    targetObject = target;
  }
  currentDistance = desiredDistance = averageDistance;
  position = t.position();
  currentRotation = desiredRotation = rotation = t.rotation();
  xDeg = -126;
  yDeg = 10;
  // The position the first frame moves to, worked out without applying it.
  const float d = Mathf::Clamp(desiredDistance, minDistance, maxDistance);
  position =
      targetObject->transform().position() - (rotation * Vector3::forward() * d + targetOffset);
  canMoveSlowly = true;
  rotateEnabled = true;
}

void CameraRotate::Aim(float x, float y) {
  xDeg = x;
  yDeg = y;
  rotateEnabled = true;
  test = true;
}

void CameraRotate::EnableRotation() {
  rotateEnabled = true;
  targetOffset = targetOffsetNormal;
  xDeg = -126;
  yDeg = 10;
}

void CameraRotate::SetDecalPosition(Vector3 rot, bool isTop) {
  xDeg = rot.y;
  yDeg = rot.x;
  canMoveSlowly = false;
  rotateEnabled = false;
  targetOffset = isTop ? Vector3{-0.15f, -1, 0.4f} : targetOffsetNormal;
}

bool CameraRotate::IsPointerOverControls() {
  if (Input::touchCount() == 0) return false;
  return EventSystem::IsScreenPointOverUI(Input::GetTouch(0).position);
}

float CameraRotate::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Mathf::Clamp(angle, min, max);
}

void CameraRotate::ApplyRotation(float factor) {
  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  desiredRotation = Quaternion::Euler(yDeg, xDeg, 0);
  currentRotation = transform().rotation();
  rotation = Quaternion::Lerp(currentRotation, desiredRotation, zoomDampening * kStep * factor);
  transform().SetRotation(rotation);
}

void CameraRotate::ApplyPosition() {
  desiredDistance = Mathf::Clamp(desiredDistance, minDistance, maxDistance);
  currentDistance += (desiredDistance - currentDistance) * Mathf::Clamp01(zoomDampening * kStep);
  if (!targetObject) return;
  position = targetObject->transform().position() -
             (rotation * Vector3::forward() * currentDistance + targetOffset);
  transform().SetPosition(position);
}

void CameraRotate::LateUpdate() {
  const bool fingerMoving =
      Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Moved;
  if (rotateEnabled && (fingerMoving || test)) {
    if (test || !IsPointerOverControls()) {
      xDeg += Input::GetAxis("Mouse X") * xSpeed * kStep;
      yDeg -= Input::GetAxis("Mouse Y") * ySpeed * kStep;
      ApplyRotation(1);
      idleTimer = 0;
      idleSmooth = 0;
      test = false;
    }
  } else {
    if (canMoveSlowly) {
      idleTimer += kStep;
      if (idleTimer > rotateOnOff && rotateOnOff > 0) {
        idleSmooth = Mathf::Clamp01(idleSmooth + (idleSmooth + kStep) * 0.005f);
        xDeg += xSpeed * 0.001f * idleSmooth;
      }
    }
    ApplyRotation(2);
  }
  ApplyPosition();
}

}  // namespace orv
