#pragma once
// Each time it shows: 3 s later it shrinks away in 1 s and hides.
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace orv {

class DeactivateStar : public Component {
 public:
  static constexpr float kWait = 3, kShrink = 1;
  void OnEnable() override;

 private:
  Routine ShrinkLater();
};

}  // namespace orv
