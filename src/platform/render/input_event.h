#pragma once
// Input and window events as plain values, converted from SDL by the window
// and handed to the frame loop. Positions are window pixels with the origin
// at the lower left, y up (the way touches and the canvas count).
#include <string>
#include "platform/core/input.h"

#include "platform/core/math.h"

namespace orv {

enum class InputEventType {
  Quit,
  WindowResized,  // width, height: the new drawable size
  FocusGained,
  FocusLost,
  LowMemory,   // the system asks the app to free memory
  Touch,       // touchId 0 is the mouse's left button, real fingers 1 and up
  MouseMove,   // the pointer moved (buttons or not): position, delta
  MouseWheel,  // delta: wheel steps
  KeyDown,     // key: "Up", "W", "Space", "Escape", ...; repeat set for auto-repeat
  KeyUp,
  TextInput,     // text: UTF-8
  GamepadAdded,  // gamepad: instance id
  GamepadRemoved,
  GamepadAxis,  // gamepad, control ("leftx", "righttrigger", ...), value -1..1 (triggers 0..1)
  GamepadButtonDown,  // gamepad, control ("a", "start", "dpup", ...)
  GamepadButtonUp,
  Accelerometer,  // acceleration in g (1 = 9.81 m/s^2), device axes
};


struct InputEvent {
  InputEventType type = InputEventType::Quit;
  // Touch, MouseMove, MouseWheel
  int touchId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  Vector2 delta;
  // Keys and gamepads
  std::string key;
  bool repeat = false;
  std::string text;
  int gamepad = -1;
  std::string control;
  float value = 0;
  Vector3 acceleration;
  // WindowResized
  int width = 0;
  int height = 0;
};

}  // namespace orv
