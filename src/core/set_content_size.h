#pragma once
#include "platform/core/component.h"

namespace orv {

// On tall screens (height at least twice the width) shrinks the grid cells
// of its object so the list still fits.
class SetContentSize : public Component {
 public:
  void Start() override;
};

}  // namespace orv
