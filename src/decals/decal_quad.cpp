#include "decals/decal_quad.h"

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/render/asset_loader.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

void DecalQuad::MakeQuad(const Template& layerTemplate, GameObject* container, int renderLayer) {
  GameObject* quad = Instantiate(layerTemplate, container);
  if (!quad) {
    Debug::LogError("decals: the layer template builds nothing");
    quad = GameObject::Create("NewLayer_Diffuse", container);
  }
  quad->ForEachInTree([renderLayer](GameObject& g) { g.layer = renderLayer; });
  obj1_Diffuse = quad;
  auto* rend = quad->GetComponentInChildren<MeshRenderer>(true);
  if (!rend) rend = quad->AddComponent<MeshRenderer>();
  // A private material: tints and clip rectangles never reach another layer.
  std::shared_ptr<Material>& m = rend->material();
  m = std::make_shared<Material>(*m);
  m->SetShader(Shader::Find("Orvane/Decal Clipping"));
  rend1_Diffuse = rend;
}

Transform* DecalQuad::transform1_Diffuse() const {
  return obj1_Diffuse ? &obj1_Diffuse->transform() : nullptr;
}

Material* DecalQuad::material() const {
  return rend1_Diffuse ? rend1_Diffuse->material().get() : nullptr;
}

void DecalQuad::SetPosition(Vector3 p) {
  position = p;
  if (Transform* t = transform1_Diffuse()) t->SetLocalPosition(p);
}

void DecalQuad::SetRotation(float degrees) {
  rotation = degrees;
  if (Transform* t = transform1_Diffuse()) {
    Vector3 e = t->localEulerAngles();
    t->SetLocalEulerAngles({e.x, e.y, degrees});
  }
}

void DecalQuad::SetWidth(float w) {
  width = w;
  if (Transform* t = transform1_Diffuse()) {
    Vector3 s = t->localScale();
    t->SetLocalScale({w, s.y, s.z});
    scale = t->localScale();
  }
}

void DecalQuad::SetHeight(float h) {
  height = h;
  if (Transform* t = transform1_Diffuse()) {
    Vector3 s = t->localScale();
    t->SetLocalScale({s.x, h, s.z});
    scale = t->localScale();
  }
}

void DecalQuad::SetColor(Color c) {
  color = c;
  if (Material* m = material()) m->SetColor(c);
}

void DecalQuad::FlipHorizontally(bool flipped) {
  flippedH = flipped;
  if (Material* m = material()) {
    Vector2 s = m->mainTextureScale();
    m->SetMainTextureScale({flipped ? -1.0f : 1.0f, s.y});
  }
}

void DecalQuad::ReScale(int w, int h) {
  if (w == h || w <= 0 || h <= 0) return;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (w > h) {
    SetWidth(fw / fh * 0.1f);
    SetHeight(0.1f);
  } else {
    SetWidth(0.1f);
    SetHeight(fh / fw * 0.1f);
  }
}

void DecalQuad::SetClipRect(Vector4 rect) {
  clipRect = rect;
  if (Material* m = material()) m->SetVector("_Rect", rect);
}

void DecalQuad::LoadImage(const std::string& address, bool rescale) {
  ShowTexture();
  std::weak_ptr<DecalQuad> self = weak_from_this();
  AssetLoader::LoadImageAsync(address, [self, rescale](std::shared_ptr<Texture2D> image) {
    auto layer = self.lock();
    if (!layer || !layer->obj1_Diffuse) return;
    if (!image) {
      Debug::LogError("no sprite in sheet here.");
      return;
    }
    if (rescale) layer->ReScale(image->width(), image->height());
    layer->texture = std::move(image);
    layer->ShowTexture();
  });
}

void DecalQuad::ShowTexture() {
  Material* m = material();
  if (!m) return;
  m->SetMainTexture(texture);
  // Without an image the material would sample white: draw nothing instead.
  rend1_Diffuse->SetEnabled(texture != nullptr);
}

}  // namespace orv
