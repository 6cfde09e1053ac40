#include "driving/gear_control.h"

#include "platform/car/car_controller.h"
#include "platform/car/car_scene_manager.h"

namespace orv {

void GearControl::ApplyGear() {
  if (CarController* car = CarSceneManager::activePlayerVehicle())
    car->SetGearFromDashboard(gearDirection);
}

}  // namespace orv
