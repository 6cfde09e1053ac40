#pragma once
// The garage camera: orbits the car when the player drags outside the
// on-screen controls, turns to a part when a kind panel aims it, holds the
// decal editor's views, and drifts slowly round the car when left alone.
// Motion is smoothed with fixed per-frame steps (the menu runs at 30 fps).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class CameraRotate : public Component {
 public:
  static inline Ref<CameraRotate> instance;

  Ref<GameObject> targetObject;  // made as "Cam Target" at start when unset
  Vector3 targetOffset{};
  Vector3 targetOffsetNormal{};
  float averageDistance = 4;
  float maxDistance = 20;
  float minDistance = 4;
  float xSpeed = 100;
  float ySpeed = 100;
  int yMinLimit = 0;
  int yMaxLimit = 90;
  float zoomDampening = 5;
  // Idle delay before the drift, in idle units of 0.02 a frame; <= 0 never drifts.
  float rotateOnOff = 1;

  float xDeg = -126, yDeg = 10;
  float currentDistance = 4, desiredDistance = 4;
  Quaternion currentRotation, desiredRotation, rotation;
  Vector3 position;
  float idleTimer = 0, idleSmooth = 0;
  bool canMoveSlowly = true;
  bool rotateEnabled = true;
  bool test = false;  // an aiming request is pending

  // Turns towards (xDeg, yDeg) on the next frame, even under a resting finger.
  void Aim(float x, float y);
  // Back from the decal editor: free orbit from the start angles (the drift
  // stays as it is).
  void EnableRotation();
  // The decal editor's fixed views: (8, 90, 0) left, (92, 0, 0) top, (8, -90, 0) right.
  void SetDecalPosition(Vector3 rot, bool isTop);
  // Whether the first touch (the mouse) is over an on-screen control.
  static bool IsPointerOverControls();
  // The clamp of the vertical angle: wraps once past +-360, then limits.
  static float ClampAngle(float angle, float min, float max);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ApplyRotation(float factor);
  void ApplyPosition();
};

}  // namespace orv
