#pragma once
// Dresses a car model that has no car controller (show cars, adverts) from the
// saved look on its first frame: S1, S2, S4 to S8; no rims.
#include <memory>

#include "garage/car_look.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace orv {

class ModifiedCar : public Component, public CarLook {
 public:
  Ref<GameObject> hoodTransform, grillTransform;

  ModifiedCar();
  void Start() override;
};

}  // namespace orv
