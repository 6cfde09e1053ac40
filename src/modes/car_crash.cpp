#include "modes/car_crash.h"

#include "core/const.h"
#include "platform/scene_physics/collision.h"

namespace orv {

void CarCrash::OnCollisionEnter(const Collision& c) {
  if (c.tag == Const::OBSTACLE_TAG && !OnCarCrash.empty()) OnCarCrash.Raise();
}

}  // namespace orv
