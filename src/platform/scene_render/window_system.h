#pragma once
// The game window: creates it, turns its events into input, window size,
// focus, quit and low-memory notices for the frame loop.
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace orv {

class Window;
class RenderSystem;

class WindowSystem : public FrameSystem {
 public:
  // Null (with `error`) when there is no display.
  static std::unique_ptr<WindowSystem> Create(int width, int height, std::string* error);
  ~WindowSystem() override;
  void PollInput() override;
  Window& window() { return *window_; }

 private:
  WindowSystem() = default;
  std::unique_ptr<Window> window_;
};

}  // namespace orv
