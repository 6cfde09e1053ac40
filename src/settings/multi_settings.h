#pragma once
// The settings panel of the online scene: the same rules as the driving
// scenes' panel, except that opening it leaves the car's control type as it
// is; only pressing a control button changes it.
#include "settings/settings_game.h"

namespace orv {

class MultiSettings : public SettingsGame {
 public:
  static void RegisterOps() { RegisterOpsFor<MultiSettings>("MultiSettings"); }

 protected:
  bool appliesControlType() const override { return false; }
};

}  // namespace orv
