#include "platform/core/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace orv {

namespace {
struct InputState {
  std::vector<Touch> touches;
  // Touches released in the frame they began: the release is seen a frame
  // later, so a quick tap still reaches the UI as a press and a release.
  std::vector<std::pair<int, bool>> pendingUp;
  std::array<bool, static_cast<size_t>(KeyCode::Count)> held{}, down{}, up{};
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
  Vector2 mouse{}, mouseDelta{};
  float scroll = 0;
  Vector3 accel{0, 0, -1};
  bool accelAvailable = false;
  bool gamepad = false;
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
  std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{};
  std::string text;
};
InputState& S() {
  static InputState s;
  return s;
}

const char* const kNames[] = {
    "None",      "Up",     "Down",      "Left",       "Right",       "W",      "A",
    "S",         "D",      "Space",     "H",          "L",           "C",      "E",
    "Q",         "R",      "N",         "M",          "P",           "Escape", "Return",
    "Backspace", "Tab",    "LeftShift", "RightShift", "LeftControl", "Alpha1", "Alpha2",
    "Alpha3",    "Alpha4", "Alpha5",    "F1",         "F12"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count));

size_t K(KeyCode k) { return static_cast<size_t>(k); }
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  for (size_t i = 0; i < static_cast<size_t>(KeyCode::Count); ++i) {
    const char* n = kNames[i];
    if (std::strlen(n) != name.size()) continue;
    bool eq = true;
    for (size_t j = 0; j < name.size(); ++j)
      if (std::tolower(static_cast<unsigned char>(n[j])) !=
          std::tolower(static_cast<unsigned char>(name[j])))
        eq = false;
    if (eq) return static_cast<KeyCode>(i);
  }
  if (name == "Enter" || name == "enter") return KeyCode::Return;
  return KeyCode::None;
}

const char* KeyCodeName(KeyCode k) { return k < KeyCode::Count ? kNames[K(k)] : "None"; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
  const auto& t = S().touches;
  return (i >= 0 && i < static_cast<int>(t.size())) ? t[static_cast<size_t>(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return true; }
bool Input::GetKey(KeyCode k) { return k < KeyCode::Count && S().held[K(k)]; }
bool Input::GetKeyDown(KeyCode k) { return k < KeyCode::Count && S().down[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return k < KeyCode::Count && S().up[K(k)]; }

float Input::GetAxis(std::string_view name) {
  auto& s = S();
  if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
  if (name == "Mouse ScrollWheel") return s.scroll * 0.1f;
  auto key = [&](KeyCode a, KeyCode b) { return (s.held[K(a)] || s.held[K(b)]) ? 1.0f : 0.0f; };
  if (name == "Horizontal") {
    float v = key(KeyCode::Right, KeyCode::D) - key(KeyCode::Left, KeyCode::A);
    if (v == 0 && s.gamepad) v = s.axes[static_cast<size_t>(GamepadAxis::LeftX)];
    return std::clamp(v, -1.0f, 1.0f);
  }
  if (name == "Vertical") {
    float v = key(KeyCode::Up, KeyCode::W) - key(KeyCode::Down, KeyCode::S);
    if (v == 0 && s.gamepad) v = -s.axes[static_cast<size_t>(GamepadAxis::LeftY)];
    return std::clamp(v, -1.0f, 1.0f);
  }
  return 0;
}

bool Input::GetMouseButton(int b) {
  return b >= 0 && b < 3 && S().mouseHeld[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
  return b >= 0 && b < 3 && S().mouseDown[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
  return b >= 0 && b < 3 && S().mouseUp[static_cast<size_t>(b)];
}
Vector2 Input::mousePosition() { return S().mouse; }
float Input::mouseScrollDelta() { return S().scroll; }
Vector3 Input::acceleration() { return S().accel; }
bool Input::accelerometerAvailable() { return S().accelAvailable; }
float Input::GetGamepadAxis(GamepadAxis a) { return S().axes[static_cast<size_t>(a)]; }
bool Input::GetGamepadButton(GamepadButton b) { return S().buttons[static_cast<size_t>(b)]; }
bool Input::gamepadConnected() { return S().gamepad; }
const std::string& Input::inputString() { return S().text; }

void Input::NewFrame() {
  auto& s = S();
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (auto [id, canceled] : s.pendingUp)
    for (auto& t : s.touches)
      if (t.fingerId == id) t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  s.pendingUp.clear();
  s.down.fill(false);
  s.up.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.mouseDelta = {};
  s.scroll = 0;
  s.text.clear();
}

void Input::PointerDown(int id, Vector2 px) {
  auto& s = S();
  for (auto& t : s.touches)
    if (t.fingerId == id) {  // a press without a release: treat as a move
      t.deltaPosition = px - t.position;
      t.position = px;
      return;
    }
  s.touches.push_back({id, px, {}, TouchPhase::Began});
  if (id == 0) {
    s.mouseHeld[0] = true;
    s.mouseDown[0] = true;
    s.mouse = px;
  }
}

void Input::PointerMove(int id, Vector2 px) {
  auto& s = S();
  if (id == 0) {
    s.mouseDelta += px - s.mouse;
    s.mouse = px;
  }
  for (auto& t : s.touches)
    if (t.fingerId == id) {
      t.deltaPosition += px - t.position;
      t.position = px;
      if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
    }
}

void Input::PointerUp(int id, bool canceled) {
  auto& s = S();
  for (auto& t : s.touches) {
    if (t.fingerId != id) continue;
    if (t.phase == TouchPhase::Began)
      s.pendingUp.push_back({id, canceled});
    else
      t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  }
  if (id == 0) {
    s.mouseHeld[0] = false;
    s.mouseUp[0] = true;
  }
}

void Input::KeyDown(KeyCode k) {
  if (k >= KeyCode::Count || k == KeyCode::None) return;
  auto& s = S();
  if (!s.held[K(k)]) s.down[K(k)] = true;
  s.held[K(k)] = true;
}

void Input::KeyUp(KeyCode k) {
  if (k >= KeyCode::Count || k == KeyCode::None) return;
  auto& s = S();
  if (s.held[K(k)]) s.up[K(k)] = true;
  s.held[K(k)] = false;
}

void Input::MouseButton(int b, bool down) {
  if (b < 0 || b > 2) return;
  auto& s = S();
  size_t i = static_cast<size_t>(b);
  if (down && !s.mouseHeld[i]) s.mouseDown[i] = true;
  if (!down && s.mouseHeld[i]) s.mouseUp[i] = true;
  s.mouseHeld[i] = down;
}

void Input::MouseMove(Vector2 px) {
  auto& s = S();
  s.mouseDelta += px - s.mouse;
  s.mouse = px;
}

void Input::Scroll(float d) { S().scroll += d; }
void Input::AddText(const std::string& utf8) { S().text += utf8; }
void Input::SetAcceleration(Vector3 g, bool available) {
  S().accel = g;
  S().accelAvailable = available;
}
void Input::SetGamepadConnected(bool c) { S().gamepad = c; }
void Input::SetGamepadAxis(GamepadAxis a, float v) {
  S().axes[static_cast<size_t>(a)] = std::clamp(v, -1.0f, 1.0f);
}
void Input::SetGamepadButton(GamepadButton b, bool d) { S().buttons[static_cast<size_t>(b)] = d; }

void Input::ReleaseAll() {
  auto& s = S();
  for (auto& t : s.touches) t.phase = TouchPhase::Canceled;
  for (size_t i = 0; i < s.held.size(); ++i)
    if (s.held[i]) {
      s.up[i] = true;
      s.held[i] = false;
    }
  s.mouseHeld.fill(false);
}

void Input::Reset() { S() = InputState{}; }

}  // namespace orv
