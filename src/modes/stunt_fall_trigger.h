#pragma once
// A volume under a stunt course: the player's car entering it has fallen
// off. It reports at most once per 0.4 s, so a car tumbling in and out of it
// makes one fall.
#include "platform/core/component.h"

namespace orv {

class StuntFallTrigger : public Component {
 public:
  static constexpr float kRearmSeconds = 0.4f;
  bool once = true;

  void OnTriggerEnter(Collider* other) override;

 private:
  Routine Rearm();
};

}  // namespace orv
