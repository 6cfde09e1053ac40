#pragma once
// The back zone of a parking spot: tells the parking manager whether the
// player's car is inside it.
#include "platform/core/component.h"

namespace orv {

class TriggerBack : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace orv
