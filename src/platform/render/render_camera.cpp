#include "platform/render/render_camera.h"

namespace orv {

Matrix4x4 RenderCamera::worldToCameraMatrix() const {
  return Matrix4x4::Scale({1, 1, -1}) * localToWorld.inverse();
}

Matrix4x4 RenderCamera::projectionMatrix(float aspect) const {
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect;
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vector3 RenderCamera::WorldToViewportPoint(Vector3 world, float aspect) const {
  Matrix4x4 view = worldToCameraMatrix();
  Vector3 v = view.MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix(aspect) * Vector4{v.x, v.y, v.z, 1.0f};
  float w = std::fabs(clip.w) > Mathf::Epsilon ? clip.w : Mathf::Epsilon;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -v.z};
}

Vector3 RenderCamera::ViewportToWorldPoint(Vector3 viewport, float aspect) const {
  float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1, d = viewport.z;
  Vector3 local;
  if (orthographic) {
    local = {x * orthographicSize * aspect, y * orthographicSize, d};
  } else {
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    local = {x * t * aspect * d, y * t * d, d};
  }
  return localToWorld.MultiplyPoint3x4(local);
}

}  // namespace orv
