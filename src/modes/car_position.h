#pragma once
// Marks the start pose of the player's car inside a level template.
#include "platform/core/component.h"

namespace orv {

class CarPosition : public Component {};

}  // namespace orv
