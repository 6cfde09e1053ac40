#include "decals/decal_camera.h"

#include <cstring>

#include "platform/core/game_object.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

namespace {

struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
};

}  // namespace

DecalCamera* DecalCamera::Create(const std::string& name, int resolution, int renderLayer,
                                 Vector3 position) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(position);
  auto* dc = go->AddComponent<DecalCamera>();
  dc->texture = RenderTexture::Create(resolution, resolution, 0);
  auto* cam = go->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::clear();
  cam->targetTexture = dc->texture;
  cam->orthographic = true;
  cam->orthographicSize = 0.5f;
  cam->nearClipPlane = 0;
  cam->farClipPlane = 100;
  cam->cullingMask = 1u << renderLayer;
  cam->depth = -100;
  cam->renderOnRequest = true;
  dc->camera = cam;
  GameObject* layers = GameObject::Create("Layers", go);
  layers->transform().SetLocalPosition({-0.5f, 0.5f, 0});
  dc->layers = layers;
  return dc;
}

uint64_t DecalCamera::Signature() const {
  Hash h;
  if (!layers) return h.h;
  for (MeshRenderer* r : layers->GetComponentsInChildren<MeshRenderer>(true)) {
    h.Add(r);
    h.Add(r->isActiveAndEnabled());
    h.Add(r->gameObject()->layer);
    h.Bytes(r->transform().localToWorldMatrix().m, sizeof(float) * 16);
    for (const auto& m : r->materials) {
      if (!m) continue;
      h.Add(m.get());
      h.Add(m->color());
      h.Add(m->GetVector("_Rect"));
      h.Add(m->mainTextureScale());
      h.Add(m->mainTextureOffset());
      const auto tex = m->mainTexture();
      h.Add(tex.get());
      h.Add(tex ? tex->version() : 0);
      h.Add(m->shader().get());
    }
  }
  return h.h;
}

void DecalCamera::LateUpdate() {
  const uint64_t now = Signature();
  if (drawnOnce_ && now == drawn_) return;
  drawn_ = now;
  drawnOnce_ = true;
  if (camera) camera->RequestRender();
  ++renders_;
}

void DecalCamera::RenderNow() {
  drawn_ = Signature();
  drawnOnce_ = true;
  if (camera) camera->Render();
  ++renders_;
}

}  // namespace orv
