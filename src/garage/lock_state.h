#pragma once
// The lock icon of one catalogue button. It shows while its entry is not
// owned by the car and hides when the entry becomes usable (bought, rented or
// granted). The entry number is the name of the icon's parent, the button.
#include "core/car_parts.h"
#include "platform/core/component.h"

namespace orv {

class LockState : public Component {
 public:
  CarParts thisPart = CarParts::SPOILER;
  int index = 0;

  // Shows the icon when entry `index` is not owned by car 0, hides it when it
  // is; engine sounds keep the visibility they were built with.
  void Init();
  void Unlock(CarParts kind, int i);

  void OnEnable() override;
  void OnDisable() override;

  // The decimal number a button's name stands for; 0 when it is no number.
  static int ParseIndex(const std::string& name);
};

}  // namespace orv
