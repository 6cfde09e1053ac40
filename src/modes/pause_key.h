#pragma once
// Escape does what the pause button does while the run shows it, and what
// the pause panel's continue button does while that panel is open.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class PauseKey : public Component {
 public:
  Ref<GameObject> pauseButton;  // visible while the run can be paused
  Ref<GameObject> pausePanel;

  void Update() override;
};

}  // namespace orv
