#pragma once
// How the player drives: the car package's settings record.
namespace orv {

enum class MobileControllerType { TouchScreen = 0, Tilt = 1, SteeringWheel = 2 };

struct CarSettings {
  MobileControllerType mobileControllerType = MobileControllerType::TouchScreen;
  // On-screen controls feed the car instead of the keyboard/gamepad.
  bool mobileControllerEnabled = false;
  // The online screens' controls feed it instead of the single-player ones.
  bool onlineControllerEnabled = false;
  float tiltSensitivity = 1.0f;
  // Behaviour preset of new cars: 0 normal, 1 sporty, 2 drift-friendly.
  int behaviorIndex = 0;

  static CarSettings& instance() {
    static CarSettings s;
    return s;
  }
};

}  // namespace orv
