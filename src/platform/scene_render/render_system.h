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

// The graphics level, 0 low, 1 medium, 2 high (default high):
//   draw distance   250 / 600 / 1500 m: cameras see no farther;
//   render scale    0.6 / 0.8 / 1: the 3D view of the screen's cameras is
//                   drawn at that fraction of the window's pixels and scaled
//                   up, while the UI keeps the full resolution.
struct QualitySettings {
  static int level();
  static void SetLevel(int level);  // clamped to 0..2
  static float drawDistance();
  static float renderScale();
};

class RenderSystem : public FrameSystem {
 public:
  // surface: null for headless (an off-screen surface is made on demand).
  explicit RenderSystem(GraphicsSurface* surface, bool drawEveryFrame = true);
  ~RenderSystem() override;

  void Render() override;
  // Renders the current state now (off-screen if needed) and writes a PNG.
  bool Screenshot(const std::string& path);
  void RenderCameraNow(Camera& camera);
  Renderer* renderer() { return renderer_.get(); }
  const RenderStats& lastStats() const;

  static RenderSystem* instance();

 private:
  bool EnsureRenderer();
  void DrawFrame();
  void BuildDraws(DrawList& list);
  // `scene`: the screen cameras' picture to lay under the canvases (render
  // scale below 1), or null.
  void DrawCanvases(UiDrawList& ui, const std::shared_ptr<RenderTexture>& scene);
  // The reduced-size target of the screen cameras; null at full scale.
  const std::shared_ptr<RenderTexture>& SceneTarget();

  GraphicsSurface* surface_;
  std::unique_ptr<GraphicsSurface> ownedSurface_;
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<RenderTexture> sceneTarget_;
  bool drawEveryFrame_;
  bool failed_ = false;
};

}  // namespace orv
