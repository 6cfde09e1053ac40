#pragma once
// One wheel of a CarController as a component on the wheel's object; reads
// and writes the car model's wheel.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class CarController;

class WheelCollider : public Component {
 public:
  int index = 0;  // kFrontLeft .. kRearRight
  Ref<CarController> car;

  float camber() const;
  // The car model shares one camber across its wheels: this sets all four.
  void SetCamber(float degrees);
  float suspensionDistance() const;
  // Sets the travel of this wheel's axle; 0.01 or less becomes 0.05.
  void SetSuspensionDistance(float distance);
  float radius() const;
  void SetRadius(float radius);
  bool isGrounded() const;
  float rpm() const;
};

}  // namespace orv
