#include "platform/scene_render/window_system.h"

#include <vector>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/input.h"
#include "platform/render/device_services.h"
#include "platform/render/input_event.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"

namespace orv {

namespace {
GamepadAxis AxisOf(const std::string& c, bool* ok) {
  *ok = true;
  if (c == "leftx") return GamepadAxis::LeftX;
  if (c == "lefty") return GamepadAxis::LeftY;
  if (c == "rightx") return GamepadAxis::RightX;
  if (c == "righty") return GamepadAxis::RightY;
  if (c == "lefttrigger") return GamepadAxis::TriggerLeft;
  if (c == "righttrigger") return GamepadAxis::TriggerRight;
  *ok = false;
  return GamepadAxis::LeftX;
}

GamepadButton ButtonOf(const std::string& c, bool* ok) {
  *ok = true;
  static const std::pair<const char*, GamepadButton> map[] = {
      {"a", GamepadButton::A},
      {"b", GamepadButton::B},
      {"x", GamepadButton::X},
      {"y", GamepadButton::Y},
      {"leftshoulder", GamepadButton::LeftShoulder},
      {"rightshoulder", GamepadButton::RightShoulder},
      {"start", GamepadButton::Start},
      {"back", GamepadButton::Back},
      {"dpup", GamepadButton::DpadUp},
      {"dpdown", GamepadButton::DpadDown},
      {"dpleft", GamepadButton::DpadLeft},
      {"dpright", GamepadButton::DpadRight}};
  for (auto& [n, b] : map)
    if (c == n) return b;
  *ok = false;
  return GamepadButton::A;
}
}  // namespace

std::unique_ptr<WindowSystem> WindowSystem::Create(int width, int height, std::string* error) {
  WindowOptions o;
  o.width = width;
  o.height = height;
  auto w = Window::Create(o, error);
  if (!w) return nullptr;
  std::unique_ptr<WindowSystem> s(new WindowSystem());
  s->window_ = std::move(w);
  Screen::SetSize(s->window_->width(), s->window_->height());
  Application::hooks().headless = false;
  Application::hooks().openURL = [](const std::string& url) { DeviceServices::OpenUrl(url); };
  Application::hooks().systemLanguage = [] {
    return Application::LanguageFromLocale(DeviceServices::PreferredLanguage());
  };
  return s;
}

WindowSystem::~WindowSystem() = default;

void WindowSystem::PollInput() {
  std::vector<InputEvent> events;
  window_->PollEvents(events);
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEventType::Quit:
        Application::Quit(0);
        break;
      case InputEventType::WindowResized:
        Screen::SetSize(e.width, e.height);
        break;
      case InputEventType::FocusGained:
        Application::NotifyFocus(true);
        break;
      case InputEventType::FocusLost:
        Input::ReleaseAll();
        Application::NotifyFocus(false);
        break;
      case InputEventType::LowMemory:
        Application::lowMemory().Raise();
        break;
      case InputEventType::Touch:
        if (e.phase == TouchPhase::Began)
          Input::PointerDown(e.touchId, e.position);
        else if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary)
          Input::PointerMove(e.touchId, e.position);
        else
          Input::PointerUp(e.touchId, e.phase == TouchPhase::Canceled);
        break;
      case InputEventType::MouseMove:
        Input::MouseMove(e.position);
        break;
      case InputEventType::MouseWheel:
        Input::Scroll(e.delta.y);
        break;
      case InputEventType::KeyDown:
        if (!e.repeat) Input::KeyDown(KeyCodeFromName(e.key));
        break;
      case InputEventType::KeyUp:
        Input::KeyUp(KeyCodeFromName(e.key));
        break;
      case InputEventType::TextInput:
        Input::AddText(e.text);
        break;
      case InputEventType::GamepadAdded:
        Input::SetGamepadConnected(true);
        break;
      case InputEventType::GamepadRemoved:
        Input::SetGamepadConnected(false);
        break;
      case InputEventType::GamepadAxis: {
        bool ok = false;
        GamepadAxis a = AxisOf(e.control, &ok);
        if (ok) Input::SetGamepadAxis(a, e.value);
        break;
      }
      case InputEventType::GamepadButtonDown:
      case InputEventType::GamepadButtonUp: {
        bool ok = false;
        GamepadButton b = ButtonOf(e.control, &ok);
        if (ok) Input::SetGamepadButton(b, e.type == InputEventType::GamepadButtonDown);
        break;
      }
      case InputEventType::Accelerometer:
        Input::SetAcceleration(e.acceleration);
        break;
    }
  }
}

}  // namespace orv
