#pragma once
// What the single-player and the online driving controls share: the pedals,
// arrows, handbrake and wheel on screen, the tilt of the device and the
// keyboard and gamepad (through the one key map), written every frame into
// the driver-input record of the car the set drives.
//
// With mobile control on: steer = right - left + wheel + tilt (+ keys or
// stick); the pedals and the handbrake take the larger of the screen and the
// keys. With it off the keys and the pad alone. Only the set in charge writes
// (the online set while online control is on, else the single-player one);
// nothing is written while it has no car; a missing or hidden control gives 0.
//
// Keys steer through KeySteering (a short wind-in, less lock at speed). With
// a gearbox that waits for a choice, Down at a standstill selects reverse and
// then backs up, Up at a standstill selects first gear again; in reverse the
// keys' pedals swap so Down is the way back and Up the brake.
#include "driving/key_steering.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class CarController;
class GameObject;
class HoldButton;
class RectTransform;
class UISteeringWheelController;

class DrivingControlSet : public Component {
 public:
  Ref<HoldButton> gasButton;
  Ref<HoldButton> brakeButton;
  Ref<HoldButton> leftButton;
  Ref<HoldButton> rightButton;
  Ref<HoldButton> handbrakeButton;
  Ref<UISteeringWheelController> steeringWheel;
  Ref<CarController> carController;

  // This frame's inputs.
  float throttleInput = 0;
  float brakeInput = 0;
  float leftInput = 0;
  float rightInput = 0;
  float steeringWheelInput = 0;
  float handbrakeInput = 0;
  float boostInput = 1;
  float gyroInput = 0;
  bool canUseNos = false;

  // The brake button moves with the control type; where it stood at start.
  Ref<RectTransform> brakeRect;
  Vector2 brakeStartPosition;

  // Shows the controls of the chosen control type and places the brake.
  void EnableButtons();
  void DisableButtons();
  // Mobile control on: EnableButtons, else DisableButtons.
  void CheckController();
  // Tilt steers only in tilt mode; elsewhere the sensor reads 0.
  bool tiltSensorOn() const { return tiltSensorOn_; }

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The car this set drives, or null.
  virtual CarController* drivenCar() const = 0;
  // Whether this set is the one whose inputs reach the car now.
  virtual bool inCharge() const = 0;
  // Where the brake sits left of the gas pedal, from the bottom-right corner.
  virtual float brakeOffsetX() const = 0;
  virtual void ShowExtraButtons() {}
  virtual void HideExtraButtons() {}
  virtual void ReadExtraInputs() {}
  // After the record was written (or not, without a player vehicle).
  virtual void AfterInputs(CarController* car) {}

  static float ButtonInput(const HoldButton* b);
  // The keys' pedals for this car, choosing reverse or first gear at a
  // standstill when the gearbox leaves that to the driver.
  static void KeyPedals(CarController& car, float& throttle, float& brake,
                        float screenThrottle);
  static void Show(GameObject* go, bool on);
  void RememberBrakePosition();
  void OnVehicleChanged(CarController* car);

 private:
  bool tiltSensorOn_ = false;
  KeySteering keySteering_;
};

}  // namespace orv
