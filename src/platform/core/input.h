#pragma once
// Touches, pointer axes, keys, gamepad and the accelerometer. Backends and
// the automation driver inject raw state; game code reads it.
// Positions are window pixels with y up from the bottom-left corner.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace orv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None,
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  Space,
  H,
  L,
  C,
  E,
  Q,
  R,
  N,
  M,
  P,
  Escape,
  Return,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  F1,
  F12,
  Count
};
// "Up", "W", "Space", "Escape", ... (case-insensitive); None when unknown.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode k);

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton {
  A,
  B,
  X,
  Y,
  LeftShoulder,
  RightShoulder,
  Start,
  Back,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

class Input {
 public:
  // ---- reading ----------------------------------------------------------------
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool touchSupported();
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  // "Mouse X" / "Mouse Y": pointer movement this frame (pixels x 0.1);
  // "Horizontal" / "Vertical": arrows/WASD or the left stick, -1..1.
  static float GetAxis(std::string_view name);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static float mouseScrollDelta();
  static Vector3 acceleration();  // in g; (0, 0, -1) lying flat when no sensor
  static bool accelerometerAvailable();
  static float GetGamepadAxis(GamepadAxis a);
  static bool GetGamepadButton(GamepadButton b);
  static bool gamepadConnected();
  // UTF-8 text typed this frame.
  static const std::string& inputString();

  // ---- injecting (backends, automation, tests) --------------------------------
  // Starts a frame: ended touches go, began ones become stationary, key edges clear.
  static void NewFrame();
  static void PointerDown(int id, Vector2 px);
  static void PointerMove(int id, Vector2 px);
  static void PointerUp(int id, bool canceled = false);
  static void KeyDown(KeyCode k);
  static void KeyUp(KeyCode k);
  static void MouseButton(int button, bool down);
  static void MouseMove(Vector2 px);
  static void Scroll(float delta);
  static void AddText(const std::string& utf8);
  static void SetAcceleration(Vector3 g, bool available = true);
  static void SetGamepadConnected(bool connected);
  static void SetGamepadAxis(GamepadAxis a, float v);
  static void SetGamepadButton(GamepadButton b, bool down);
  static void ReleaseAll();
  static void Reset();
};

}  // namespace orv
