#pragma once
#include "platform/core/component.h"

namespace orv {

// Turns its object about the up axis, one turn every 2.5 s, from its first frame.
class Rotate : public Component {
 public:
  void Start() override;
};

}  // namespace orv
