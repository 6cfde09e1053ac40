#include "decals/decal_layer.h"

#include "decals/decal_category.h"
#include "platform/core/game_object.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

std::shared_ptr<DecalLayer> DecalLayer::Create(UVArea& area, const DecalCategory* category,
                                               const Template& layerTemplate, GameObject* container,
                                               Color colour, int imageIndex) {
  auto layer = std::make_shared<DecalLayer>();
  layer->category = category;
  layer->area = &area;
  layer->MakeQuad(layerTemplate, container, kRenderLayer);
  layer->obj1_Diffuse->SetAsFirstSibling();
  area.layers.push_back(layer);
  layer->ResetPosition();
  layer->SetRotation(0);
  layer->ResetScale();
  layer->SetName("NewLayer");
  layer->SetColor(colour);
  layer->AssignTexture(category, imageIndex, true);
  const UVRect& r = area.rect;
  layer->SetClipRect({r.x - 0.5f, 1 - (r.y + 0.5f), r.width, r.height});
  return layer;
}

void DecalLayer::SetName(const std::string& n) {
  name = n;
  if (obj1_Diffuse) obj1_Diffuse->name = n + "_Diffuse";
}

void DecalLayer::AssignTexture(const DecalCategory* cat, int index, bool isLoaded) {
  category = cat;
  textureIndex = index;
  LoadImage(cat ? cat->ImageAddress(index) : std::string(), !isLoaded);
}

void DecalLayer::ResetPosition() {
  const UVRect& d = area->defaultDecalRect;
  SetPosition({d.x + d.width * 0.5f, -(d.y + d.height * 0.5f), ComputeLayerDepth()});
}

void DecalLayer::ResetScale() {
  SetWidth(area->defaultDecalRect.width);
  SetHeight(area->defaultDecalRect.height);
}

int DecalLayer::GetIndex() const { return obj1_Diffuse ? obj1_Diffuse->GetSiblingIndex() : 0; }

float DecalLayer::ComputeLayerDepth() const {
  return 1.0f + 0.01f * static_cast<float>(GetIndex());
}

void DecalLayer::UpdateZ() {
  if (Transform* t = transform1_Diffuse()) {
    Vector3 p = t->localPosition();
    p.z = ComputeLayerDepth();
    t->SetLocalPosition(p);
    position = p;
  }
}

float DecalLayer::GetRotation() const {
  Transform* t = transform1_Diffuse();
  return t ? t->localEulerAngles().z : rotation;
}

float DecalLayer::GetWidth() const {
  Transform* t = transform1_Diffuse();
  return t ? t->localScale().x : width;
}

float DecalLayer::GetHeight() const {
  Transform* t = transform1_Diffuse();
  return t ? t->localScale().y : height;
}

Vector3 DecalLayer::GetPosition() const {
  Transform* t = transform1_Diffuse();
  return t ? t->localPosition() : position;
}

void DecalLayer::RemoveRelatedObjects() {
  if (obj1_Diffuse) DestroyImmediate(obj1_Diffuse.get());
  obj1_Diffuse.Reset();
  rend1_Diffuse.Reset();
}

}  // namespace orv
