#pragma once
// Hides its object 2 s after each time it shows; showing it again restarts
// the wait.
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace orv {

class Disable : public Component {
 public:
  static constexpr float kWait = 2;
  void OnEnable() override;

 private:
  Routine HideLater();
  Coroutine wait_;
};

}  // namespace orv
