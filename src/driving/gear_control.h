#pragma once
// The dashboard's gear control: a chosen direction (0 first forward gear,
// 1 neutral, 2 reverse) that it hands to the player's car when applied.
#include "platform/core/component.h"

namespace orv {

class GearControl : public Component {
 public:
  int gearDirection = 0;
  // Selects the direction on the active player vehicle; this also turns its
  // semi-automatic gearbox on. Nothing without a player vehicle.
  void ApplyGear();
};

}  // namespace orv
