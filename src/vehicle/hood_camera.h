#pragma once
// Marks a camera object as riding on the car's hood (enabled while the hood
// view is on), so screens can tell that the driver's view is in use.
#include "platform/core/component.h"

namespace orv {

class HoodCamera : public Component {};

}  // namespace orv
