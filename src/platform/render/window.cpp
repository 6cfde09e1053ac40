#include "platform/render/window.h"

#include <SDL.h>

#include <map>

#include "platform/core/debug.h"
#include "platform/render/sdl_event_translator.h"

namespace orv {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SdlEventTranslator translator;
  std::map<SDL_JoystickID, SDL_GameController*> gamepads;
  std::vector<SDL_Sensor*> sensors;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

namespace {
SDL_Window* MakeWindow(const WindowOptions& o, bool gles, SDL_GLContext& context) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
  if (!w) return nullptr;
  context = SDL_GL_CreateContext(w);
  if (!context) {
    SDL_DestroyWindow(w);
    return nullptr;
  }
  return w;
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    Debug::LogError("Window: " + why);
    return nullptr;
  };
  // Mouse and touch stay apart: the translator makes the mouse touch 0 itself.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    return fail(std::string("SDL video failed to start: ") + SDL_GetError());
  }
  // Sensors are optional: desktops seldom have one.
  SDL_InitSubSystem(SDL_INIT_SENSOR);
  std::unique_ptr<Window> w(new Window());
  w->impl_->window = MakeWindow(options, true, w->impl_->context);
  if (!w->impl_->window) {
    Debug::LogWarning(std::string("Window: no GL ES 3 context (") + SDL_GetError() +
                      "), trying desktop GL 3.3");
    w->gles_ = false;
    w->impl_->window = MakeWindow(options, false, w->impl_->context);
  }
  if (!w->impl_->window) return fail(std::string("no GL context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      if (SDL_Sensor* s = SDL_SensorOpen(i)) w->impl_->sensors.push_back(s);
    }
  }
  w->UpdateSize();
  Debug::Log(std::string("Window ") + std::to_string(w->width_) + "x" + std::to_string(w->height_) +
             (w->gles_ ? " on GL ES 3" : " on desktop GL 3.3"));
  return w;
}

Window::~Window() {
  for (auto& [id, pad] : impl_->gamepads) SDL_GameControllerClose(pad);
  for (SDL_Sensor* s : impl_->sensors) SDL_SensorClose(s);
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

void Window::UpdateSize() {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
  width_ = pw;
  height_ = ph;
  impl_->translator.SetWindowSize(ww, wh, pw, ph);
}

void Window::PollEvents(std::vector<InputEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      UpdateSize();
      InputEvent ev;
      ev.type = InputEventType::WindowResized;
      ev.width = width_;
      ev.height = height_;
      out.push_back(ev);
      continue;
    }
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        impl_->gamepads[id] = pad;
        // Report the instance id, which later axis and button events carry.
        e.cdevice.which = id;
      }
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
      auto it = impl_->gamepads.find(e.cdevice.which);
      if (it != impl_->gamepads.end()) {
        SDL_GameControllerClose(it->second);
        impl_->gamepads.erase(it);
      }
    }
    impl_->translator.Translate(e, out);
  }
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(impl_->window, title.c_str());
}
void Window::StartTextInput() { SDL_StartTextInput(); }
void Window::StopTextInput() { SDL_StopTextInput(); }

}  // namespace orv
