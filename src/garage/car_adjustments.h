#pragma once
// The garage's free adjustments of the shown car: plate and window text,
// front and rear suspension, camber, and the doors and boot lid with their
// sounds. Values go to the per-car preference keys at every change.
//
// A component of the garage (beside the garage controller). It acts on the
// MenuCar `car` through its own text fields and sliders, handed over by the
// scene builder.
// Start sets the sliders' ranges and values from the preferences and binds
// their change handlers to SetSuspensionF / SetSuspenionB / SetCamber, so the
// garage controller must not bind them again. Bound by name as
// "Customize.PlateSet", "Customize.OpenDoors", ... (RegisterOps).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class InputField;
class MenuCar;
class Slider;

class CarAdjustments : public Component {
 public:
  static inline Ref<CarAdjustments> instance;

  Ref<MenuCar> car;
  int carIndex = 0;
  Ref<InputField> plateInput, windowInput;
  Ref<Slider> suspensionFSlider, suspensionBSlider, camberSlider;
  // Slider ranges (scene data).
  float suspensionMin = 0.1f, suspensionMax = 0.4f;
  float camberMin = -12, camberMax = 12;

  void PlateSet();
  void PlateRemove();
  void SetWindowText();
  void SetSuspensionF();
  void SetSuspenionB();
  void SetCamber();
  // Text and values given directly (scripts, tests); the same effects.
  void SetPlateText(const std::string& text);
  void SetWindowTextTo(const std::string& text);
  void SetSuspensionFTo(float value);
  void SetSuspensionBTo(float value);
  void SetCamberTo(float degrees);

  void OpenDoors();
  void OpenBaggage();
  void CloseBaggage();
  // Opens the boot lid for display (kind panel and boot selections), no sound.
  void ShowBaggage();
  // Leaving the customise panel: closes an open boot and open doors.
  void CheckDoors();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void RegisterOps();
  // Turns `go` to local angles `to` in `seconds`, ease-out quart.
  static void TurnTo(GameObject* go, Vector3 to, float seconds);

 private:
  void BindSliders();
};

}  // namespace orv
