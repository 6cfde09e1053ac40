#pragma once
// A number plate's text mesh: the stored plate text of the car, or "Orvane"
// when none was ever stored (an empty stored text stays empty).
#include <string>

#include "platform/core/component.h"

namespace orv {

class CarPlate : public Component {
 public:
  static constexpr const char* kDefaultText = "Orvane";
  int carIndex = 0;
  void Start() override;
};

}  // namespace orv
