#pragma once
// What the menu asks of screens built elsewhere (the ad facade, the garage
// car, the decal editor, the garage camera). Each screen installs its hook
// when it is built; an unset hook does nothing.
#include <functional>

namespace orv {

struct MenuHooks {
  static inline std::function<void()> showInterstitialAd;
  static inline std::function<void()> checkDoors;         // close open doors and boot
  static inline std::function<void()> closeBaggage;       // close the boot
  static inline std::function<void()> setCurrentCarOnly;  // put the saved parts back on the car
  static inline std::function<void()> saveDecals;         // write the decal configuration
  static inline std::function<void()> enableCameraRotation;

  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }
  static void ClearAll() {
    showInterstitialAd = checkDoors = closeBaggage = setCurrentCarOnly = saveDecals =
        enableCameraRotation = nullptr;
  }
};

}  // namespace orv
