#pragma once
// The stored driving-control choice and the car package's control type.
//
// The preferences store keeps the settings panel's choice under "control"
// (0 steering wheel, 1 arrow buttons, 2 tilt; default 1); the car package
// counts its types differently (0 touch screen, 1 tilt, 2 steering wheel).
#include "vehicle/car_settings.h"

namespace orv {

class ControlSettings {
 public:
  static constexpr const char* kPrefKey = "control";
  static constexpr int kDefaultStored = 1;

  // 1 arrows, 2 tilt; 0 and every other value the steering wheel.
  static MobileControllerType FromStored(int stored);
  static int ToStored(MobileControllerType type);
  // Reads "control" and sets the car package's control type from it. The
  // on-screen controls are switched on as well: the game always drives with
  // them, and the keyboard and gamepad feed the same record beside them.
  static void ApplyStored();
};

}  // namespace orv
