#pragma once
// The small speed display of a driving scene: the player car's speed in km/h,
// rounded, rewritten only when the figure changes.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Text;

class SpeedReadout : public Component {
 public:
  Ref<Text> text;

  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace orv
