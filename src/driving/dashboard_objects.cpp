#include "driving/dashboard_objects.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene_render/lamp_light.h"
#include "vehicle/car_controller.h"

namespace orv {

void RPMDial::Turn(float value) const {
  if (!dial) return;
  float deg = -(multiplier * value);
  Vector3 axis = rotateAround == RotateAround::X   ? Vector3::right()
                 : rotateAround == RotateAround::Y ? Vector3::up()
                                                   : Vector3::forward();
  dial->SetLocalRotation(startRotation * Quaternion::AngleAxis(deg, axis));
}

void DashboardObjects::Awake() { carController = GetComponentInParent<CarController>(); }

void DashboardObjects::Start() {
  if (!carController) carController = GetComponentInParent<CarController>();
  if (rPMDial.dial) rPMDial.startRotation = rPMDial.dial->localRotation();
  if (speedDial.dial) speedDial.startRotation = speedDial.dial->localRotation();
}

void DashboardObjects::Update() {
  CarController* car = carController.get();
  if (!car) return;
  rPMDial.Turn(car->engineRPM);
  speedDial.Turn(car->speed);
  for (InteriorLight& l : interiorLights) {
    if (!l.light) continue;
    if (!l.light->enabled()) l.light->SetEnabled(true);
    l.light->intensity = car->lowBeamHeadLightsOn ? l.intensity : 0;
  }
}

}  // namespace orv
