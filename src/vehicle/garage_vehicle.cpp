#include "vehicle/garage_vehicle.h"

#include "platform/core/game_object.h"
#include "vehicle/car_controller.h"

namespace orv {

void GarageVehicle::Awake() { FindWheels(); }

void GarageVehicle::FindWheels() {
  for (int i = 0; i < 4; ++i) {
    GarageWheel& w = wheels[static_cast<size_t>(i)];
    w.front = i < 2;
    w.left = i % 2 == 0;
    if (!w.wheelTransform)
      w.wheelTransform = gameObject()->FindChild(CarController::kWheelNames[i]);
  }
}

void GarageVehicle::SetCamber(float degrees) {
  FindWheels();
  for (GarageWheel& w : wheels) {
    w.collider.camber = degrees;
    if (!w.wheelTransform) continue;
    // Roll about the forward axis; a negative camber leans the tops inwards on both sides.
    Vector3 e = w.wheelTransform->transform().localEulerAngles();
    w.wheelTransform->transform().SetLocalEulerAngles({e.x, e.y, w.left ? degrees : -degrees});
  }
}

void GarageVehicle::SetFrontSuspensionDistance(float distance) {
  for (GarageWheel& w : wheels)
    if (w.front) w.collider.suspensionDistance = distance <= 0.01f ? 0.05f : distance;
}

void GarageVehicle::SetRearSuspensionDistance(float distance) {
  for (GarageWheel& w : wheels)
    if (!w.front) w.collider.suspensionDistance = distance <= 0.01f ? 0.05f : distance;
}

}  // namespace orv
