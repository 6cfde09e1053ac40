#pragma once
// Marks a candidate spot of a free-roam map's money pickups.
#include "platform/core/component.h"

namespace orv {

class MoneyPos : public Component {};

}  // namespace orv
