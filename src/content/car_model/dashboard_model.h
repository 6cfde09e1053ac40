#pragma once
// The instrument pod on top of the dashboard: a rev counter (0 to 8000 rpm) and
// a speedometer (0 to 200 km/h) with backlit faces, seen from the driver's view.
#include "platform/core/game_object.h"

namespace orv::car_model {

void AddDashboardPod(GameObject* cabin);

}  // namespace orv::car_model
