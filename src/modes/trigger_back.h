#pragma once
// The back half of a parking spot: tells the parking manager whether one end
// of the player's car lies inside it.
#include "modes/parking_zone.h"

namespace orv {

class TriggerBack : public ParkingZone {
 protected:
  void Mark(bool inside) override;
};

}  // namespace orv
