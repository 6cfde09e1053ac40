#include "driving/mobile_multi_control.h"

#include "platform/car/car_controller.h"
#include "platform/car/car_scene_manager.h"
#include "platform/car/car_settings.h"
#include "platform/car/vehicle_inputs.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"

namespace orv {

CarController* MobileMultiControl::OnlinePlayerCar() {
  return onlinePlayerCar ? onlinePlayerCar() : CarSceneManager::activePlayerVehicle();
}

MobileMultiControl* MobileMultiControl::instance() {
  return FindObjectOfType<MobileMultiControl>(true);
}

VehicleInputs& MobileMultiControl::mobileInputs() { return VehicleInputs::multi; }
VehicleInputs& MobileMultiControl::record() { return VehicleInputs::multi; }

void MobileMultiControl::Start() {
  CarSettings::instance().onlineControllerEnabled = true;
  RememberBrakePosition();
  StartCoroutine(TakeVehicle());
}

Routine MobileMultiControl::TakeVehicle() {
  co_await WaitUntil([] { return OnlinePlayerCar() != nullptr; });
  carController = OnlinePlayerCar();
  Debug::Log(kCheckLog);
  CheckController();
}

void MobileMultiControl::ShowExtraButtons() { Show(gear, true); }
void MobileMultiControl::HideExtraButtons() { Show(gear, false); }

}  // namespace orv
