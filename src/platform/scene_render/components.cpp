#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/light.h"
#include "platform/scene_render/mesh_renderer.h"
#include "platform/scene_render/render_system.h"
#include "platform/scene_render/text_mesh.h"
#include "platform/ui/canvas.h"

namespace orv {

namespace {
template <class T>
std::vector<T*>& Registry() {
  static std::vector<T*> r;
  return r;
}
template <class T>
void Add(T* t) {
  auto& r = Registry<T>();
  if (std::find(r.begin(), r.end(), t) == r.end()) r.push_back(t);
}
template <class T>
void Remove(T* t) {
  std::erase(Registry<T>(), t);
}
}  // namespace

// ---- Camera -----------------------------------------------------------------------

void Camera::OnEnable() { Add(this); }
void Camera::OnDisable() { Remove(this); }
const std::vector<Camera*>& Camera::all() { return Registry<Camera>(); }

Camera* Camera::main() {
  for (Camera* c : all())
    if (c->gameObject()->CompareTag("MainCamera") && !c->manualOnly) return c;
  for (Camera* c : all())
    if (!c->manualOnly && !c->targetTexture) return c;
  return nullptr;
}

float Camera::aspect() const {
  float w = targetTexture ? static_cast<float>(targetTexture->width())
                          : static_cast<float>(Screen::width());
  float h = targetTexture ? static_cast<float>(targetTexture->height())
                          : static_cast<float>(Screen::height());
  w *= rect.width;
  h *= rect.height;
  return h > 0 ? w / h : 1.0f;
}

RenderCamera Camera::ToRenderCamera() const {
  RenderCamera c;
  c.SetPose(transform().position(), transform().rotation());
  c.orthographic = orthographic;
  c.fieldOfView = fieldOfView;
  c.orthographicSize = orthographicSize;
  c.nearClipPlane = nearClipPlane;
  c.farClipPlane =
      std::min(farClipPlane, std::max(nearClipPlane + 1, QualitySettings::drawDistance()));
  c.clearFlags = clearFlags;
  c.backgroundColor = backgroundColor;
  c.cullingMask = cullingMask;
  c.rect = rect;
  c.depth = depth;
  c.targetTexture = targetTexture;
  return c;
}

void Camera::Render() {
  if (RenderSystem* rs = RenderSystem::instance()) rs->RenderCameraNow(*this);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = ToRenderCamera().WorldToViewportPoint(world, aspect());
  return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()),
          v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  Vector3 vp{s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()),
             s.z};
  return ToRenderCamera().ViewportToWorldPoint(vp, aspect());
}

// ---- MeshRenderer -------------------------------------------------------------------

std::shared_ptr<Material>& MeshRenderer::material() {
  if (materials.empty() || !materials[0]) {
    materials.resize(std::max<size_t>(1, materials.size()));
    materials[0] = Material::Create("Standard");
  }
  return materials[0];
}
void MeshRenderer::OnEnable() { Add(this); }
void MeshRenderer::OnDisable() { Remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry<MeshRenderer>(); }

// ---- TextMesh --------------------------------------------------------------------

void TextMesh::OnEnable() { Add(this); }
void TextMesh::OnDisable() { Remove(this); }
const std::vector<TextMesh*>& TextMesh::all() { return Registry<TextMesh>(); }

// ---- Light -------------------------------------------------------------------------

void Light::OnEnable() { Add(this); }
void Light::OnDisable() { Remove(this); }
Light* Light::active() { return Registry<Light>().empty() ? nullptr : Registry<Light>().back(); }

SceneLighting& RenderSettings::lighting() {
  static SceneLighting l;
  return l;
}
void RenderSettings::Reset() { lighting() = SceneLighting{}; }

}  // namespace orv
