#pragma once
// A display-less GL ES 3 context (EGL on Mesa's surfaceless platform, or a
// pbuffer on the default display) drawing into a framebuffer of a chosen size.
// For tests, benchmarks, screenshots and the headless runner.
#include <memory>
#include <string>

#include "platform/render/graphics_surface.h"

namespace orv {

class OffscreenSurface : public GraphicsSurface {
 public:
  // Null when no EGL device can give a GL ES 3 context; `error` says why.
  static std::unique_ptr<OffscreenSurface> Create(int width, int height,
                                                  std::string* error = nullptr);
  ~OffscreenSurface() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  uint32_t framebuffer() const override { return framebuffer_; }
  bool isGles() const override { return true; }
  void MakeCurrent() override;
  // Ends the frame: hands the queued commands to the driver, which would
  // otherwise keep every frame's commands (llvmpipe grows without bound).
  void Present() override;
  // Recreates the framebuffer (content lost).
  void Resize(int width, int height);
  // The GL_RENDERER string, e.g. to report llvmpipe in benchmarks.
  std::string rendererName() const;

 private:
  struct Impl;
  OffscreenSurface();
  bool CreateFramebuffer();
  void DestroyFramebuffer();

  std::unique_ptr<Impl> impl_;
  int width_ = 0;
  int height_ = 0;
  uint32_t framebuffer_ = 0;
  uint32_t colorBuffer_ = 0;
  uint32_t depthBuffer_ = 0;
};

}  // namespace orv
