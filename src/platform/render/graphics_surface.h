#pragma once
// Where the renderer's "screen" is: a window's back buffer or an off-screen
// framebuffer. The surface owns the GL context and keeps it current.
#include <cstdint>

namespace orv {

class GraphicsSurface {
 public:
  virtual ~GraphicsSurface() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The GL framebuffer object that stands for the screen (0: the window's own).
  virtual uint32_t framebuffer() const = 0;
  // True for an OpenGL ES context, false for desktop GL (core 3.3).
  virtual bool isGles() const = 0;
  virtual void MakeCurrent() = 0;
  // Shows the frame (swaps buffers); a no-op off-screen.
  virtual void Present() = 0;
};

}  // namespace orv
