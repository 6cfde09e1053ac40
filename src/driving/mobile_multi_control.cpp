#include "driving/mobile_multi_control.h"

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/vehicle_inputs.h"

namespace orv {

CarController* MobileMultiControl::OnlinePlayerCar() {
  return onlinePlayerCar ? onlinePlayerCar() : CarSceneManager::activePlayerVehicle();
}

MobileMultiControl* MobileMultiControl::instance() {
  return FindObjectOfType<MobileMultiControl>(true);
}

bool MobileMultiControl::inCharge() const {
  return CarSettings::instance().onlineControllerEnabled;
}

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
