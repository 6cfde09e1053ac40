#include "garage/menu_car.h"

#include <cmath>

#include "garage/appearance_steps.h"
#include "platform/core/game_object.h"
#include "vehicle/garage_vehicle.h"

namespace orv {

namespace {
// How far the body moves per unit of suspension distance away from the
// default, and the wheelbase it pitches over.
constexpr float kRideTravel = 0.55f;
constexpr float kWheelbase = 2.4f;
}  // namespace

GarageVehicle* MenuCar::vehicle() const { return GetComponent<GarageVehicle>(); }

void MenuCar::Awake() {
  GarageVehicle* v = vehicle();
  if (!v) return;
  // The vehicle finds its wheels on its own Awake; ours may run first.
  for (int i = 0; i < 4; ++i) {
    GarageWheel& w = v->wheels[static_cast<size_t>(i)];
    if (!w.wheelTransform)
      w.wheelTransform = gameObject()->FindChild(i == 0   ? "FL"
                                                 : i == 1 ? "FR"
                                                 : i == 2 ? "RL"
                                                          : "RR");
  }
  FL = v->wheels[0].wheelTransform;
  FR = v->wheels[1].wheelTransform;
  RL = v->wheels[2].wheelTransform;
  RR = v->wheels[3].wheelTransform;
  wc = {FL, FR, RL, RR};
  PlaceBody();
}

void MenuCar::SetSuspension(bool front, float distance) {
  GarageVehicle* v = vehicle();
  if (!v) return;
  if (front)
    v->SetFrontSuspensionDistance(distance);
  else
    v->SetRearSuspensionDistance(distance);
  PlaceBody();
}

float MenuCar::suspension(bool front) const {
  GarageVehicle* v = vehicle();
  if (!v) return AppearanceSteps::kDefaultSuspension;
  return v->wheels[front ? 0 : 2].collider.suspensionDistance;
}

void MenuCar::PlaceBody() {
  if (!body || !vehicle()) return;
  const float f = (suspension(true) - AppearanceSteps::kDefaultSuspension) * kRideTravel;
  const float b = (suspension(false) - AppearanceSteps::kDefaultSuspension) * kRideTravel;
  body->transform().SetLocalPosition({0, (f + b) * 0.5f, 0});
  // A higher front lifts the nose: a negative turn about x.
  const float pitch = -std::atan2(f - b, kWheelbase) * Mathf::Rad2Deg;
  body->transform().SetLocalRotation(Quaternion::Euler(pitch, 0, 0));
}

}  // namespace orv
