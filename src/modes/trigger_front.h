#pragma once
// The front zone of a parking spot: tells the parking manager whether the
// player's car is inside it.
#include "platform/core/component.h"

namespace orv {

class TriggerFront : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace orv
