#include "driving/control_settings.h"

#include "platform/core/prefs.h"

namespace orv {

MobileControllerType ControlSettings::FromStored(int stored) {
  switch (stored) {
    case 1:
      return MobileControllerType::TouchScreen;
    case 2:
      return MobileControllerType::Tilt;
    default:
      return MobileControllerType::SteeringWheel;
  }
}

int ControlSettings::ToStored(MobileControllerType type) {
  switch (type) {
    case MobileControllerType::TouchScreen:
      return 1;
    case MobileControllerType::Tilt:
      return 2;
    case MobileControllerType::SteeringWheel:
      return 0;
  }
  return kDefaultStored;
}

void ControlSettings::ApplyStored() {
  CarSettings& s = CarSettings::instance();
  s.mobileControllerType = FromStored(PlayerPrefs::GetInt(kPrefKey, kDefaultStored));
  s.mobileControllerEnabled = true;
}

}  // namespace orv
