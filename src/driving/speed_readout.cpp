#include "driving/speed_readout.h"

#include <cmath>
#include <string>

#include "platform/ui/text.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"

namespace orv {

void SpeedReadout::Update() {
  Text* t = text.get();
  CarController* car = CarSceneManager::activePlayerVehicle();
  if (!t || !car) return;
  const int kmh = static_cast<int>(std::lround(std::fabs(car->speed)));
  if (kmh == shown_) return;
  shown_ = kmh;
  t->text = std::to_string(kmh) + " km/h";
}

}  // namespace orv
