#include "driving/key_steering.h"

#include <algorithm>
#include <cmath>

namespace orv {

float KeySteering::LockAt(float speedKmh) {
  const float over = (std::fabs(speedKmh) - kFullLockUpTo) / (kTopSpeed - kFullLockUpTo);
  const float t = std::clamp(over, 0.0f, 1.0f);
  return 1.0f + (kLockAtTopSpeed - 1.0f) * t;
}

float KeySteering::Step(float keys, float speedKmh, float dt) {
  const float target = std::clamp(keys, -1.0f, 1.0f) * LockAt(speedKmh);
  // Winding out (toward a larger lock on the same side) is the slow way;
  // coming back, or crossing over, goes at the centring rate.
  const bool windingOut = std::fabs(target) > std::fabs(value_) && target * value_ >= 0;
  const float rate = windingOut ? 1.0f / kSecondsToFullLock : 1.0f / kSecondsToCentre;
  const float step = rate * std::max(dt, 0.0f);
  if (value_ < target)
    value_ = std::min(target, value_ + step);
  else
    value_ = std::max(target, value_ - step);
  return value_;
}

}  // namespace orv
