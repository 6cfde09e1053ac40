#include "driving/keyboard_drive_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"

namespace orv {

namespace {

float Key(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; }

// Worn sticks rest a little off centre.
constexpr float kStickDeadZone = 0.15f;

}  // namespace

KeyboardDriveInput KeyboardDriveInput::Read() {
  KeyboardDriveInput k;
  k.throttle =
      std::max(Key(KeyCode::Up, KeyCode::W), Input::GetGamepadAxis(GamepadAxis::TriggerRight));
  k.brake =
      std::max(Key(KeyCode::Down, KeyCode::S), Input::GetGamepadAxis(GamepadAxis::TriggerLeft));
  const float keys = Key(KeyCode::Right, KeyCode::D) - Key(KeyCode::Left, KeyCode::A);
  float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
  if (std::fabs(stick) < kStickDeadZone) stick = 0;
  k.keySteer = keys;
  k.stickSteer = stick;
  k.steer = std::fabs(stick) > std::fabs(keys) ? stick : keys;
  k.handbrake =
      Input::GetKey(KeyCode::Space) || Input::GetGamepadButton(GamepadButton::A) ? 1.0f : 0.0f;
  k.boost =
      Input::GetKey(KeyCode::LeftShift) || Input::GetGamepadButton(GamepadButton::X) ? 1.0f : 0.0f;
  k.horn = Input::GetKeyDown(KeyCode::H) || Input::GetGamepadButton(GamepadButton::Y);
  k.lights = Input::GetKeyDown(KeyCode::L);
  k.camera = Input::GetKeyDown(KeyCode::C);
  return k;
}

}  // namespace orv
