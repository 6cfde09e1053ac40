#include "garage/rev_simulator.h"

#include <algorithm>

#include "driving/hold_button.h"
#include "platform/core/engine.h"

namespace orv {

void RevSimulator::Update() {
  const HoldButton* button = GetComponent<HoldButton>();
  gasPedalPressed = pedalLatched || (button && button->held());
  float dt = Time::deltaTime();
  currentRevs += (gasPedalPressed ? riseRate : -fallRate) * dt;
  currentRevs = std::clamp(currentRevs, idleRpm, maxRpm);
}

}  // namespace orv
