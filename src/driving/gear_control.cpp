#include "driving/gear_control.h"

#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"

namespace orv {

void GearControl::ApplyGear() {
  if (CarController* car = CarSceneManager::activePlayerVehicle())
    car->SetGearFromDashboard(gearDirection);
}

}  // namespace orv
