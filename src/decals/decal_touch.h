#pragma once
// Moves, turns and sizes the decal being edited by touch, directly on its
// quad: one finger drags it (one pixel of finger travel moves it one pixel of
// the decal texture, turned to match the view), two fingers twist and pinch
// it. Choosing a view (left side, top, right side) also aims the garage's
// orbit camera at that side. On a desktop: left-drag moves, the wheel
// pinches, right-drag or Q / E twists.
#include <cstdint>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class Camera;
class CameraRotate;

class DecalTouch : public Component {
 public:
  enum class View : uint8_t { Left = 0, Top = 1, Right = 2 };

  // Raised when the fingers (or keys) that moved, turned or sized the decal
  // let go: one finished gesture.
  static inline CallbackList<> OnGestureEnded;

  Ref<GameObject> decal;
  Ref<CameraRotate> camRotate;
  bool isOnlyX = false, isOnlyY = false;
  float minScale = 0.02f, maxScale = 2.0f;
  bool canGetInput = false;
  View viewType = View::Right;
  float Sensitivity = 1;
  // Q / E turn the decal at this rate.
  float keyTwistDegreesPerSecond = 90;
  // Soft snapping: within `snapDistance` of the area's centre lines the decal
  // sits on them, within `snapDegrees` of 0, 15, 45, 75 or 90 (and the same
  // past each quarter turn) it takes that angle; moving on frees it again.
  bool snapping = true;
  float snapDistance = 0.012f, snapDegrees = 4;
  // The centre lines of the area being edited, in the layer frame (x, y).
  Vector2 snapCentre{0.5f, -0.5f};

  void LeftView();
  void TopView();
  void RightView();
  void SetScaleX(bool onlyX) { isOnlyX = onlyX; }
  void SetScaleY(bool onlyY) { isOnlyY = onlyY; }
  void SetSnapping(bool on) { snapping = on; }
  // The angle snapping gives `degrees` (0..360), or `degrees` itself.
  float SnapAngle(float degrees) const;

  // One frame of manipulation from the given measures (Update feeds it the
  // fingers' measures; tests call it directly).
  void Apply(float dx, float dy, float twistDegrees, float pinch, int fingers);

  void Awake() override;
  void Start() override;
  void Update() override;

  static void RegisterOps();

 private:
  Ref<Camera> camera_;
  bool changed_ = false;  // the gesture under way has changed the decal
  // What the fingers asked for, before snapping, since the gesture began.
  Ref<GameObject> tracked_;
  bool resync_ = true;
  Vector2 rawPosition_;
  float rawRotation_ = 0;
};

}  // namespace orv
