#include "vehicle/car_template.h"

#ifdef ORV_CAR_AUDIO
#include "vehicle/car_audio.h"
#endif

#include "platform/core/templates.h"
#include "platform/physics/car_params.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_controller.h"

namespace orv {

GameObject* BuildPlayerCar(GameObject* parent) {
  const CarParams params;  // the body's size; the preset only tunes behaviour
  GameObject* car = GameObject::Create(kPlayerCarTemplate, parent);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {params.track + 0.3f, 0.9f, params.wheelbase + 1.6f};
  box->center = {0, 0.8f, 0};
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(params.mass);
  const float x = params.track * 0.5f, z = params.wheelbase * 0.5f;
  const Vector3 at[4] = {{-x, params.front.radius, z},
                         {x, params.front.radius, z},
                         {-x, params.rear.radius, -z},
                         {x, params.rear.radius, -z}};
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create(CarController::kWheelNames[i], car);
    w->transform().SetLocalPosition(at[i]);
  }
  car->AddComponent<CarController>();
#ifdef ORV_CAR_AUDIO
  car->AddComponent<CarAudio>();
#endif
  return car;
}

void RegisterCarTemplates() { Template::Register(kPlayerCarTemplate, BuildPlayerCar); }

}  // namespace orv
