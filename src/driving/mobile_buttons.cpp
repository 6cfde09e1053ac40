#include "driving/mobile_buttons.h"

#include "driving/hold_button.h"
#include "platform/core/engine.h"
#include "platform/core/ops.h"
#include "platform/ui/image.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/vehicle_inputs.h"

namespace orv {

namespace {
// The lamps blink on for the first half of the car's one-second cycle.
constexpr float kBlinkOn = 0.5f;
constexpr float kBlinkCycle = 1.0f;

void Tint(Image* img, Color c) {
  if (img) img->color = c;
}
}  // namespace

MobileButtons* MobileButtons::instance() {
  if (!instance_) instance_ = FindObjectOfType<MobileButtons>(true);
  return instance_;
}

CarController* MobileButtons::drivenCar() const { return CarSceneManager::activePlayerVehicle(); }

bool MobileButtons::inCharge() const { return !CarSettings::instance().onlineControllerEnabled; }

void MobileButtons::ResetCarInputs() {
  if (CarController* car = CarSceneManager::activePlayerVehicle()) {
    VehicleInputs& r = car->driver;
    r.throttle = r.brake = r.steer = r.clutch = r.handbrake = 0;
  }
}

void MobileButtons::RegisterOperations() {
  Ops::Register("MobileButtons.ResetCarInputs", [](const OpArg&) { ResetCarInputs(); });
  Ops::Method<MobileButtons>("MobileButtons.HeadlightOn", &MobileButtons::HeadlightOn);
  Ops::Method<MobileButtons>("MobileButtons.HeadlightOff", &MobileButtons::HeadlightOff);
  Ops::Method<MobileButtons>("MobileButtons.Headlights", &MobileButtons::Headlights);
  Ops::Method<MobileButtons>("MobileButtons.LeftIndicator", &MobileButtons::LeftIndicator);
  Ops::Method<MobileButtons>("MobileButtons.RightIndicator", &MobileButtons::RightIndicator);
  Ops::Method<MobileButtons>("MobileButtons.HazardLights", &MobileButtons::HazardLights);
  Ops::Method<MobileButtons>("MobileButtons.Horn", &MobileButtons::Horn);
  Ops::Method<MobileButtons>("MobileButtons.ChangeCamera", &MobileButtons::ChangeCamera);
  Ops::Method<MobileButtons>("MobileButtons.StartEngine", &MobileButtons::StartEngine);
}

void MobileButtons::Start() {
  if (!instance_) instance_ = this;
  RememberBrakePosition();
  StartCoroutine(TakeVehicle());
}

Routine MobileButtons::TakeVehicle() {
  co_await WaitUntil([] { return CarSceneManager::activePlayerVehicle() != nullptr; });
  carController = CarSceneManager::activePlayerVehicle();
  CheckController();
}

void MobileButtons::ShowExtraButtons() {
  if (carController) canUseNos = carController->useNOS;
  if (NOSButton) Show(NOSButton->gameObject(), canUseNos);
}

void MobileButtons::HideExtraButtons() {
  if (NOSButton) Show(NOSButton->gameObject(), false);
  Show(gearButton, false);
  Show(joystick, false);
}

void MobileButtons::ReadExtraInputs() { boostInput = Mathf::Clamp01(ButtonInput(NOSButton)); }

void MobileButtons::AfterInputs(CarController* car) {
  if (!car) return;
  // The low beams also answer the keyboard: keep the lamp in step with them.
  if (static_cast<int>(car->lowBeamHeadLightsOn) != shownHeadlight_) {
    if (car->lowBeamHeadLightsOn)
      HeadlightOn();
    else
      HeadlightOff();
  }
  TintIndicators(car);
}

void MobileButtons::TintIndicators(CarController* car) {
  const bool lit = car->indicatorTimer < kBlinkOn;
  switch (car->indicatorsOn) {
    case CarController::Left:
      Tint(indicatorRightImg, Color::white());
      Tint(indicatorAllImg, Color::white());
      Tint(indicatorLeftImg, lit ? indicatorOn : Color::white());
      break;
    case CarController::Right:
      Tint(indicatorLeftImg, Color::white());
      Tint(indicatorAllImg, Color::white());
      Tint(indicatorRightImg, lit ? indicatorOn : Color::white());
      break;
    case CarController::All:
      Tint(indicatorLeftImg, Color::white());
      Tint(indicatorRightImg, Color::white());
      Tint(indicatorAllImg, lit ? hazardOn : Color::white());
      break;
    default:
      if (isAnyIndicatorOn && indicatorAllImg) {
        Tint(indicatorLeftImg, Color::white());
        Tint(indicatorRightImg, Color::white());
        Tint(indicatorAllImg, Color::white());
        isAnyIndicatorOn = false;
      }
      return;
  }
  if (car->indicatorTimer >= kBlinkCycle) car->indicatorTimer = 0;
}

void MobileButtons::HeadlightOn() {
  Tint(headlightImg, headlightOn);
  shownHeadlight_ = 1;
}

void MobileButtons::HeadlightOff() {
  Tint(headlightImg, Color::white());
  shownHeadlight_ = 0;
}

void MobileButtons::Headlights() {
  CarController* car = CarSceneManager::activePlayerVehicle();
  if (!car) return;
  car->lowBeamHeadLightsOn = !car->lowBeamHeadLightsOn;
  if (car->lowBeamHeadLightsOn)
    HeadlightOn();
  else
    HeadlightOff();
}

void MobileButtons::ToggleIndicator(int target) {
  CarController* car = CarSceneManager::activePlayerVehicle();
  if (!car) return;
  if (car->indicatorsOn == target) {
    car->indicatorsOn = CarController::Off;
  } else {
    car->indicatorsOn = target;
    isAnyIndicatorOn = true;
  }
}

void MobileButtons::LeftIndicator() { ToggleIndicator(CarController::Left); }
void MobileButtons::RightIndicator() { ToggleIndicator(CarController::Right); }
void MobileButtons::HazardLights() { ToggleIndicator(CarController::All); }

void MobileButtons::Horn() {
  if (CarController* car = CarSceneManager::activePlayerVehicle()) car->Horn();
}

void MobileButtons::ChangeCamera() {
  if (CarController* car = CarSceneManager::activePlayerVehicle()) car->ChangeCamera();
}

void MobileButtons::StartEngine() {
  if (CarController* car = CarSceneManager::activePlayerVehicle()) car->KillOrStartEngine();
}

}  // namespace orv
