#pragma once
// Draws a frame on a GraphicsSurface with OpenGL ES 3: the scene's mesh draws
// through each submitted camera, then the UI on top.
//
// A frame:
//   renderer.BeginFrame();
//   renderer.SetLighting(lighting);
//   renderer.sceneDraws().DrawMesh(mesh, material, localToWorld, layer);
//   renderer.SubmitCamera(camera);            // any number, drawn by depth
//   renderer.ui().Begin(canvasSize, scale);   // then DrawImage / DrawText
//   renderer.EndFrame();                      // cameras, then the UI
//   renderer.Present();
// Render(camera, drawList) draws at once, outside that order: off-screen
// captures into a camera's target texture.
//
// Within a camera, opaque draws (render queue below 2500) go first, grouped by
// shader and material and front to back inside a group; transparent draws
// follow back to front. Cameras with a target texture draw before cameras of
// the screen.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/graphics_surface.h"
#include "platform/render/render_camera.h"
#include "platform/render/render_texture.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/texture2d.h"
#include "platform/render/ui_draw_list.h"

namespace orv {

struct RenderStats {
  int drawCalls = 0;  // mesh and UI draw calls of the frame
  int meshDraws = 0;
  int uiBatches = 0;
  int triangles = 0;
  int culled = 0;  // draws outside every camera's view
  int cameras = 0;
  int uploads = 0;  // textures and meshes sent to the GPU
};

class Renderer {
 public:
  // The surface's context must be current and outlive the renderer.
  explicit Renderer(GraphicsSurface& surface);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when the GL programs failed to build (the log says why).
  bool ok() const;
  GraphicsSurface& surface() const;
  int screenWidth() const;
  int screenHeight() const;

  void BeginFrame();
  void SetLighting(const SceneLighting& lighting);
  const SceneLighting& lighting() const;
  DrawList& sceneDraws();
  void SubmitCamera(const RenderCamera& camera);
  UiDrawList& ui();
  void EndFrame();
  void Present();

  // Draws `draws` through `camera` now, into its target (or the screen).
  void Render(const RenderCamera& camera, const DrawList& draws);
  // Draws a UI list now, over whatever the screen holds.
  void RenderUi(const UiDrawList& ui);

  // Copies a render texture or the screen back (bottom row first).
  std::shared_ptr<Texture2D> ReadPixels(const std::shared_ptr<RenderTexture>& target);
  std::shared_ptr<Texture2D> ReadScreenPixels();
  // Writes the screen as an opaque PNG of the surface's size.
  bool Screenshot(const std::string& path);

  const RenderStats& stats() const;
  // Blocks until the GPU has finished every command issued (benchmarks).
  void WaitIdle();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv
