#pragma once
// A camera component: projection, clear, culling mask and target, drawn every
// frame by the render system (or on demand with Render()).
#include <memory>

#include "platform/core/component.h"
#include "platform/core/rect.h"
#include "platform/render/render_camera.h"
#include "platform/render/render_texture.h"

namespace orv {

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.55f, 0.68f, 0.82f, 1};
  std::uint32_t cullingMask = 0xFFFFFFFFu & ~(1u << 5);  // every layer but the UI's
  Rect rect{0, 0, 1, 1};
  float depth = 0;
  std::shared_ptr<RenderTexture> targetTexture;
  // Drawn only through Render(), not every frame (off-screen captures).
  bool manualOnly = false;
  // Drawn in a frame only after RequestRender() (or through Render()): a
  // target whose content rarely changes costs nothing while it stays the same.
  bool renderOnRequest = false;
  void RequestRender() { renderRequested_ = true; }
  bool renderRequested() const { return renderRequested_; }

  void OnEnable() override;
  void OnDisable() override;

  RenderCamera ToRenderCamera() const;
  float aspect() const;
  // Draws the scene through this camera into its target now.
  void Render();
  // World point -> window pixels (x, y from the bottom-left) and depth (z).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Window pixel -> the world point `distance` in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  // The first enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* main();
  static const std::vector<Camera*>& all();

 private:
  friend class RenderSystem;
  bool renderRequested_ = false;
};

}  // namespace orv
