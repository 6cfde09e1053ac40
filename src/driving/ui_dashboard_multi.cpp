#include "driving/ui_dashboard_multi.h"

#include "platform/ui/button.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"

namespace orv {

void UIDashboardMulti::Awake() {
  if (auto* b = GetComponent<Button>()) {
    Ref<UIDashboardMulti> self(this);
    b->onClick.AddListener([self] {
      if (self && self->isActiveAndEnabled()) self->Click();
    });
  }
}

void UIDashboardMulti::Click() {
  CarController* car = CarSceneManager::activePlayerVehicle();
  if (!car) return;
  switch (_buttonType) {
    case ButtonType::Start:
      car->KillOrStartEngine();
      break;
    case ButtonType::Headlights:
      car->lowBeamHeadLightsOn = !car->lowBeamHeadLightsOn;
      OnHeadlightsChanged.Raise(car->lowBeamHeadLightsOn);
      break;
    case ButtonType::LeftIndicator:
      ToggleIndicator(CarController::Left);
      break;
    case ButtonType::RightIndicator:
      ToggleIndicator(CarController::Right);
      break;
    case ButtonType::HazardLights:
      ToggleIndicator(CarController::All);
      break;
    case ButtonType::GearUp:
      car->ShiftUp();
      break;
    case ButtonType::GearDown:
      car->ShiftDown();
      break;
    case ButtonType::ChangeCamera:
      car->ChangeCamera();
      break;
    case ButtonType::Horn:
      car->Horn();
      break;
    case ButtonType::Gear:
      break;
  }
}

void UIDashboardMulti::ToggleIndicator(int target) {
  CarController* car = CarSceneManager::activePlayerVehicle();
  if (car->indicatorsOn == target) {
    car->indicatorsOn = CarController::Off;
  } else {
    car->indicatorsOn = target;
    OnIndicatorSwitchedOn.Raise();
  }
}

}  // namespace orv
