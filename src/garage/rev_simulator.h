#pragma once
// The revs of an engine standing still, for auditioning engine sounds: they
// climb while the gas pedal is held and sink back to idle when it is let go.
// Sits on the hold-to-rev button and reads it every frame, unless a toggle
// holds the pedal down.
#include "platform/core/component.h"

namespace orv {

class RevSimulator : public Component {
 public:
  float idleRpm = 800;
  float maxRpm = 8000;
  float riseRate = 5200;  // rpm a second with the pedal down
  float fallRate = 3800;  // rpm a second with it up

  float currentRevs = 800;
  bool gasPedalPressed = false;
  // Set by a toggle: keeps the pedal down without a finger on the button.
  bool pedalLatched = false;

  void Update() override;
};

}  // namespace orv
