#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context (desktop GL 3.3 core
// when the driver has no ES), vsync, resizing, and the event pump.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/graphics_surface.h"
#include "platform/render/input_event.h"

namespace orv {

struct WindowOptions {
  std::string title = "Orvane";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = true;
};

class Window : public GraphicsSurface {
 public:
  // Null when no display or no usable GL context; `error` says why.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
  ~Window() override;

  // Drawable size in pixels.
  int width() const override { return width_; }
  int height() const override { return height_; }
  uint32_t framebuffer() const override { return 0; }
  bool isGles() const override { return gles_; }
  void MakeCurrent() override;
  void Present() override;

  // Appends this frame's events. Resizes update width() and height() before
  // the WindowResized event is appended; gamepads are opened as they arrive.
  void PollEvents(std::vector<InputEvent>& out);
  void SetTitle(const std::string& title);
  // Text input events (and the on-screen keyboard where there is one).
  void StartTextInput();
  void StopTextInput();

 private:
  struct Impl;
  Window();
  void UpdateSize();

  std::unique_ptr<Impl> impl_;
  int width_ = 0;
  int height_ = 0;
  bool gles_ = true;
};

}  // namespace orv
