/*
 * Turns each SDL event into zero, one or two InputEvents appended to the caller's vector, with
 * pointer positions in drawable pixels and y running up. Translate does the dispatch, ToPixels
 * maps mouse coordinates and FingerId gives each finger a small id. The left mouse button acts as
 * touch 0, while fingers use ids from 1. Button state and last positions persist between calls for
 * deltas and cancellation, so SetWindowSize must run before positions matter and again after a
 * resize.
 */
#include "platform/render/sdl_event_translator.h"

#include <algorithm>

namespace orv {

void SdlEventTranslator::SetWindowSize(int windowW, int windowH, int pixelW, int pixelH) {
  // The floor of 1 keeps ToPixels from dividing by zero when a size is reported as 0.
  windowW_ = std::max(1, windowW);
  windowH_ = std::max(1, windowH);
  pixelW_ = std::max(1, pixelW);
  pixelH_ = std::max(1, pixelH);
}

// Scales by drawable over window size and flips y. With a 400x300 window and an 800x600 drawable,
// (100, 50) becomes (200, 500).
Vector2 SdlEventTranslator::ToPixels(float x, float y) const {
  float sx = static_cast<float>(pixelW_) / windowW_, sy = static_cast<float>(pixelH_) / windowH_;
  return {x * sx, (windowH_ - y) * sy};
}

// Returns the id already held by the finger, or -1 for an unknown finger unless create is set.
int SdlEventTranslator::FingerId(SDL_FingerID finger, bool create) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest free id from 1, so ids stay small like a phone's touch indices.
  int id = 1;
  // Tries ids upward until none of the held ones match: with 1 and 3 held, the new finger gets 2.
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const auto& f) { return f.second == id; })) {
    ++id;
  }
  fingers_[finger] = id;
  return id;
}

void SdlEventTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  InputEvent ev;
  switch (e.type) {
    case SDL_QUIT:
      ev.type = InputEventType::Quit;
      out.push_back(ev);
      break;
    case SDL_APP_LOWMEMORY:
      ev.type = InputEventType::LowMemory;
      out.push_back(ev);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Cancellations go out before FocusLost, so a consumer sees its touches end first.
        CancelTouches(out);
        ev.type = InputEventType::FocusLost;
        out.push_back(ev);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        ev.type = InputEventType::FocusGained;
        out.push_back(ev);
      }
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as fingers
      Vector2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      ev.type = InputEventType::MouseMove;
      ev.position = p;
      ev.delta = p - mousePos_;
      mousePos_ = p;
      out.push_back(ev);
      // A drag yields a second event from the same ev, so the touch carries the same position and
      // delta as the MouseMove.
      if (mouseDown_) {
        ev.type = InputEventType::Touch;
        ev.touchId = 0;
        ev.phase = TouchPhase::Moved;
        out.push_back(ev);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Drops a repeated state, including the release that arrives after CancelTouches has already
      // ended touch 0.
      if (down == mouseDown_) break;
      mouseDown_ = down;
      Vector2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mousePos_ = p;
      ev.type = InputEventType::Touch;
      ev.touchId = 0;
      ev.phase = down ? TouchPhase::Began : TouchPhase::Ended;
      ev.position = p;
      out.push_back(ev);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      ev.type = InputEventType::MouseWheel;
      // The position is the last one seen in a motion or button event; delta holds wheel steps,
      // not pixels.
      ev.position = mousePos_;
      ev.delta = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
      out.push_back(ev);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;  // motion of a finger that went down before we looked
      // Finger coordinates are 0..1 across the window, y down.
      Vector2 p{e.tfinger.x * pixelW_, (1.0f - e.tfinger.y) * pixelH_};
      ev.type = InputEventType::Touch;
      ev.touchId = id;
      ev.position = p;
      // A new finger has no earlier position to subtract, so its delta is zero.
      ev.delta = e.type == SDL_FINGERDOWN ? Vector2{} : p - fingerPos_[id];
      ev.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                          : TouchPhase::Moved;
      fingerPos_[id] = p;
      // The id is freed once ev holds it, so the next finger down can take it again.
      if (e.type == SDL_FINGERUP) {
        fingers_.erase(e.tfinger.fingerId);
        fingerPos_.erase(id);
      }
      out.push_back(ev);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
      // Scancode names follow the key's place, so WASD works on any layout.
      ev.key = SDL_GetScancodeName(e.key.keysym.scancode);
      ev.repeat = e.key.repeat != 0;
      // SDL gives an empty name for scancodes it has no name for; those keys are dropped.
      if (!ev.key.empty()) out.push_back(ev);
      break;
    case SDL_TEXTINPUT:
      ev.type = InputEventType::TextInput;
      ev.text = e.text.text;
      out.push_back(ev);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      ev.type = InputEventType::GamepadAdded;
      ev.gamepad = e.cdevice.which;
      out.push_back(ev);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ev.type = InputEventType::GamepadRemoved;
      ev.gamepad = e.cdevice.which;
      out.push_back(ev);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      ev.type = InputEventType::GamepadAxis;
      ev.gamepad = e.caxis.which;
      auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
      const char* name = SDL_GameControllerGetStringForAxis(axis);
      ev.control = name ? name : "axis" + std::to_string(e.caxis.axis);
      // SDL axes run from -32768 to 32767, so the lowest value would land just below -1 without
      // the clamp.
      ev.value = std::max(-1.0f, e.caxis.value / 32767.0f);
      out.push_back(ev);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::GamepadButtonDown
                                                   : InputEventType::GamepadButtonUp;
      ev.gamepad = e.cbutton.which;
      auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
      const char* name = SDL_GameControllerGetStringForButton(button);
      ev.control = name ? name : "button" + std::to_string(e.cbutton.button);
      ev.value = e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
      out.push_back(ev);
      break;
    }
    case SDL_SENSORUPDATE: {
      SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
      // Only accelerometers pass; a sensor that is no longer open gives null here.
      if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) break;
      ev.type = InputEventType::Accelerometer;
      // SDL reports m/s², so dividing by standard gravity gives units of g: 9.80665 becomes 1.
      ev.acceleration = {e.sensor.data[0] / SDL_STANDARD_GRAVITY,
                         e.sensor.data[1] / SDL_STANDARD_GRAVITY,
                         e.sensor.data[2] / SDL_STANDARD_GRAVITY};
      out.push_back(ev);
      break;
    }
    default:
      break;
  }
}

void SdlEventTranslator::CancelTouches(std::vector<InputEvent>& out) {
  InputEvent ev;
  ev.type = InputEventType::Touch;
  ev.phase = TouchPhase::Canceled;
  if (mouseDown_) {
    mouseDown_ = false;
    ev.touchId = 0;
    ev.position = mousePos_;
    out.push_back(ev);
  }
  for (const auto& [finger, id] : fingers_) {
    ev.touchId = id;
    // Each id in fingers_ has a position here, since the finger-down case stores both.
    ev.position = fingerPos_[id];
    out.push_back(ev);
  }
  // Both maps are emptied together; later motion of a finger still held is ignored until it goes
  // down again.
  fingers_.clear();
  fingerPos_.clear();
}

}  // namespace orv
