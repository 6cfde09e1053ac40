#include "driving/driving_control_set.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "driving/hold_button.h"
#include "driving/keyboard_drive_input.h"
#include "driving/ui_steering_wheel_controller.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/ui/rect_transform.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/vehicle_inputs.h"

namespace orv {

namespace {
// Share of the way the tilt reading closes on its target per second.
constexpr float kTiltFollow = 5;
// Below this (km/h) a car counts as standing for the choice of reverse.
constexpr float kStandstillKmh = 1.0f;
constexpr int kFirstGearChoice = 0;
constexpr int kReverseChoice = 2;
}  // namespace

void DrivingControlSet::KeyPedals(CarController& car, float& throttle, float& brake,
                                  float screenThrottle) {
  if (!car.semiAutomaticGear) return;  // the automatic gearbox chooses itself
  // A thumb on the gas pedal on screen keeps the car in its gear.
  const bool standing = car.speed < kStandstillKmh && screenThrottle < 0.05f;
  if (standing && brake > 0.1f && throttle < 0.05f && car.currentGear >= 0)
    car.SetGearFromDashboard(kReverseChoice);
  else if (standing && throttle > 0.1f && brake < 0.05f && car.currentGear < 0)
    car.SetGearFromDashboard(kFirstGearChoice);
  if (car.currentGear < 0) std::swap(throttle, brake);
}

float DrivingControlSet::ButtonInput(const HoldButton* b) {
  if (!b || !b->gameObject()->activeInHierarchy()) return 0;
  return b->input();
}

void DrivingControlSet::Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void DrivingControlSet::RememberBrakePosition() {
  if (!brakeRect && brakeButton) brakeRect = brakeButton->GetComponent<RectTransform>();
  if (brakeRect) brakeStartPosition = brakeRect->anchoredPosition;
}

void DrivingControlSet::Update() {
  const CarSettings& s = CarSettings::instance();
  const bool screen = s.mobileControllerEnabled;
  if (screen) {
    if (Input::accelerometerAvailable()) {
      const float reading = tiltSensorOn_ ? Input::acceleration().x : 0.0f;
      gyroInput = Mathf::Lerp(gyroInput, reading * s.tiltSensitivity,
                              Mathf::Clamp01(kTiltFollow * Time::deltaTime()));
    }
    throttleInput = ButtonInput(gasButton);
    brakeInput = ButtonInput(brakeButton);
    leftInput = ButtonInput(leftButton);
    rightInput = ButtonInput(rightButton);
    handbrakeInput = ButtonInput(handbrakeButton);
    ReadExtraInputs();
    // A wheel hidden mid-turn must not keep steering.
    UISteeringWheelController* wheel = steeringWheel;
    steeringWheelInput = wheel && wheel->gameObject()->activeInHierarchy() ? wheel->input : 0.0f;
  }

  CarController* car = inCharge() ? drivenCar() : nullptr;
  if (car) {
    KeyboardDriveInput keys = KeyboardDriveInput::Read();
    const float keySteer = keySteering_.Step(keys.keySteer, car->speed, Time::deltaTime());
    keys.steer = std::fabs(keys.stickSteer) > std::fabs(keySteer) ? keys.stickSteer : keySteer;
    KeyPedals(*car, keys.throttle, keys.brake, screen ? throttleInput : 0.0f);
    VehicleInputs& r = car->driver;
    if (screen) {
      canUseNos = car->useNOS;
      r.throttle = std::max(throttleInput, keys.throttle);
      r.brake = std::max(brakeInput, keys.brake);
      r.steer = rightInput - leftInput + steeringWheelInput + gyroInput + keys.steer;
      r.handbrake = std::max(handbrakeInput, keys.handbrake);
      r.boost = std::max(boostInput, keys.boost);
    } else {
      r.throttle = keys.throttle;
      r.brake = keys.brake;
      r.steer = keys.steer;
      r.handbrake = keys.handbrake;
      r.boost = keys.boost;
    }
    if (car->canControl) {
      if (keys.horn) car->Horn();
      if (keys.lights) car->lowBeamHeadLightsOn = !car->lowBeamHeadLightsOn;
      if (keys.camera) car->ChangeCamera();
    }
  }
  if (screen) AfterInputs(car);
}

void DrivingControlSet::EnableButtons() {
  for (HoldButton* b : {gasButton.get(), leftButton.get(), rightButton.get(), brakeButton.get(),
                        handbrakeButton.get()})
    if (b) Show(b->gameObject(), true);
  if (steeringWheel) Show(steeringWheel->gameObject(), true);
  ShowExtraButtons();

  const MobileControllerType type = CarSettings::instance().mobileControllerType;
  const bool arrows = type == MobileControllerType::TouchScreen;
  const bool wheel = type == MobileControllerType::SteeringWheel;
  if (leftButton) Show(leftButton->gameObject(), arrows);
  if (rightButton) Show(rightButton->gameObject(), arrows);
  if (steeringWheel) Show(steeringWheel->gameObject(), wheel);
  tiltSensorOn_ = type == MobileControllerType::Tilt;

  if (!brakeRect && brakeButton) brakeRect = brakeButton->GetComponent<RectTransform>();
  if (RectTransform* r = brakeRect) {
    // Tilt frees the left thumb: the brake moves under it.
    const Vector2 corner = tiltSensorOn_ ? Vector2{0, 0} : Vector2{1, 0};
    r->SetAnchors(corner, corner);
    r->pivot = corner;
    r->anchoredPosition = tiltSensorOn_ ? Vector2{0, 0} : Vector2{brakeOffsetX(), 0};
  }
}

void DrivingControlSet::DisableButtons() {
  for (HoldButton* b : {gasButton.get(), leftButton.get(), rightButton.get(), brakeButton.get(),
                        handbrakeButton.get()})
    if (b) Show(b->gameObject(), false);
  if (steeringWheel) Show(steeringWheel->gameObject(), false);
  HideExtraButtons();
  tiltSensorOn_ = false;
}

void DrivingControlSet::CheckController() {
  if (CarSettings::instance().mobileControllerEnabled)
    EnableButtons();
  else
    DisableButtons();
}

void DrivingControlSet::OnEnable() {
  CheckController();
  CarSceneManager::OnVehicleChanged.Add(this, &DrivingControlSet::OnVehicleChanged);
}

void DrivingControlSet::OnDisable() {
  CarSceneManager::OnVehicleChanged.Remove(this, &DrivingControlSet::OnVehicleChanged);
  keySteering_.Reset();
  // Controls that stopped, or left with their scene, hold nothing down.
  if (inCharge())
    if (CarController* car = drivenCar()) car->driver.Release();
}

void DrivingControlSet::OnVehicleChanged(CarController* car) {
  carController = car;
  CheckController();
}

}  // namespace orv
