#include "garage/needle_dots.h"

#include <cmath>
#include <numbers>

#include "platform/ui/rect_transform.h"

namespace orv {

void NeedleDots::LateUpdate() {
  // The dots are children of the needle, so they turn with it: they only lie
  // along the rest direction in the needle's own frame.
  float a = zeroAngle * std::numbers::pi_v<float> / 180.0f;
  Vector2 dir{-std::sin(a), std::cos(a)};
  for (size_t i = 0; i < dots.size(); ++i) {
    float r = length * static_cast<float>(i + 1) / static_cast<float>(dots.size());
    dots[i]->anchoredPosition = {dir.x * r, dir.y * r};
  }
}

}  // namespace orv
