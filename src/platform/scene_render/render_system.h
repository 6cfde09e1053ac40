#pragma once
// Draws the scene graph every frame: mesh renderers and text meshes through
// every camera, then every canvas. Runs on a window or off-screen surface;
// in headless runs the surface is made only when a screenshot is asked for.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/graphics_surface.h"
#include "platform/render/renderer.h"

namespace orv {

class Camera;

struct QualitySettings {
  // 0 low, 1 medium, 2 high: render scale and draw distance.
  static int level();
  static void SetLevel(int level);
  static float drawDistance();
};

class RenderSystem : public FrameSystem {
 public:
  // surface: null for headless (an off-screen surface is made on demand).
  explicit RenderSystem(GraphicsSurface* surface, bool drawEveryFrame = true);
  ~RenderSystem() override;

  void Render() override;
  // Renders the current state now (off-screen if needed) and writes a PNG.
  bool Screenshot(const std::string& path);
  void RenderCameraNow(const Camera& camera);
  Renderer* renderer() { return renderer_.get(); }
  const RenderStats& lastStats() const;

  static RenderSystem* instance();

 private:
  bool EnsureRenderer();
  void DrawFrame();
  void BuildDraws(DrawList& list);
  void DrawCanvases(UiDrawList& ui);

  GraphicsSurface* surface_;
  std::unique_ptr<GraphicsSurface> ownedSurface_;
  std::unique_ptr<Renderer> renderer_;
  bool drawEveryFrame_;
  bool failed_ = false;
};

}  // namespace orv
