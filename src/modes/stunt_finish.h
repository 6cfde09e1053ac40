#pragma once
// The finish zone of a stunt course: tells the stunt manager whether the
// player's car is inside it.
#include "platform/core/component.h"

namespace orv {

class StuntFinish : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace orv
