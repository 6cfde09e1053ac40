#pragma once
// Puts the owned car's rim on one wheel object on its first frame: a copy at
// the wheel's world position, turned half round for a left wheel, kept as a
// child with the wheel's local scale.
#include "core/rim_data.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace orv {

class VehicleRim : public Component {
 public:
  enum WheelRotation { Left = 0, Right = 1 };
  WheelRotation wheelRotation = Right;
  RimData rimData;  // the game's rims unless set
  Vector3 wheelRot{};
  int wheelIndex = 0;

  VehicleRim();
  void Start() override;
};

}  // namespace orv
