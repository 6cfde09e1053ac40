#pragma once
// Draws a dial's needle as a row of round dots from the dial's centre, laid
// along the needle object's rotation about z every frame (UI pictures are
// drawn upright, so the needle is placed rather than turned). `zeroAngle` is
// where the needle points at rotation 0, in degrees anticlockwise from up.
#include <vector>

#include "platform/core/component.h"

namespace orv {

class RectTransform;

class NeedleDots : public Component {
 public:
  float zeroAngle = 0;
  float length = 100;
  std::vector<RectTransform*> dots;  // children, from the centre outwards

  void LateUpdate() override;
};

}  // namespace orv
