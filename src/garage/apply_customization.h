#pragma once
// Dresses the driven car of a single-player scene from the saved look, on
// its first frame: S1 to S8 (with the "Drift" paint) after the balance rule.
// The authored fields are filled by the car's template; the catalogue
// tables default to the game's catalogue.
#include <memory>

#include "garage/car_look.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace orv {

class CarController;

class ApplyCustomization : public Component, public CarLook {
 public:
  Ref<CarController> car;

  ApplyCustomization();
  void Start() override;
};

}  // namespace orv
