#pragma once
// What a camera needs to draw: where it is, how it projects, what it clears,
// which layers it sees and where it draws to. The scene glue fills one per
// enabled camera component each frame.
#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/render/rect.h"
#include "platform/render/render_texture.h"

namespace orv {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct RenderCamera {
  // The camera's transform (position and rotation; keep scale at 1). It looks
  // along its local +Z with +Y up.
  Matrix4x4 localToWorld;
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Bit n set: objects on render layer n are drawn.
  uint32_t cullingMask = 0xFFFFFFFFu;
  // Normalised viewport inside the target, (0, 0) lower left.
  Rect rect{0, 0, 1, 1};
  // Cameras of a frame draw in increasing depth.
  float depth = 0.0f;
  // Null: the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  void SetPose(Vector3 position, Quaternion rotation) {
    localToWorld = Matrix4x4::TRS(position, rotation, Vector3::one());
  }
  Vector3 position() const { return {localToWorld.m[12], localToWorld.m[13], localToWorld.m[14]}; }
  // World to the GL view space (looking down -Z): the inverse transform with Z flipped.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix(float aspect) const;
  // Viewport coordinates (0..1, lower left origin) and distance in front of the camera.
  Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;
  // The world point at viewport (x, y) and distance z in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewport, float aspect) const;
};

}  // namespace orv
