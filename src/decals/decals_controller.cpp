#include "decals/decals_controller.h"

#include <algorithm>

#include "decals/decal_camera.h"
#include "decals/decal_touch.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"
#include "platform/scene_render/camera.h"

namespace orv {

// ---- start-up -------------------------------------------------------------------------

void DecalsController::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  isInit = false;
}

void DecalsController::Start() {
  if (instance.get() == this) Init();
}

void DecalsController::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

void DecalsController::Init() {
  if (isInit) return;
  decalTouch = GetComponent<DecalTouch>();
  DecalCamera* dc =
      DecalCamera::Create("CameraDiffuse", resolution, DecalLayer::kRenderLayer, cameraPosition);
  decalCamera = dc;
  camDiffuse = dc->camera;
  RT_Diffuse = dc->texture;
  for (size_t i = 0; i < uvAreas.size(); ++i) {
    GameObject* c = GameObject::Create("Layers " + uvAreas[i].name, dc->layers.get());
    layersContainers[static_cast<int>(i)] = c;
  }
  if (bodyMaterial) bodyMaterial->SetTexture("_DecalTex", RT_Diffuse);
  for (UVArea& a : uvAreas) a.layers.clear();
  currentUVArea = uvAreas.empty() ? nullptr : &uvAreas.front();
  isInit = true;
  // Wait for the end of the frame, so the editor screen has built its lists.
  if (SaveExists(saveFileName)) StartCoroutine(LoadAtEndOfFrame());
}

Routine DecalsController::LoadAtEndOfFrame() {
  co_await EndOfFrame();
  LoadConfiguration();
}

// ---- layers and selection ---------------------------------------------------------------

int DecalsController::areaIndex(const UVArea* area) const {
  for (size_t i = 0; i < uvAreas.size(); ++i)
    if (&uvAreas[i] == area) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<DecalLayer> DecalsController::AddLayerTo(UVArea& area,
                                                         const DecalCategory* category,
                                                         int texIndex) {
  GameObject* container = layersContainers[areaIndex(&area)].get();
  auto layer =
      DecalLayer::Create(area, category, layerTemplate, container, defaultDecalColor, texIndex);
  // The new layer is the top of the stack (sibling index 0) and current.
  currentLayer = layer;
  if (layer->category) currentCategory = layer->category;
  TouchLayer(layer);
  for (auto& l : area.layers) l->UpdateZ();
  return layer;
}

std::shared_ptr<DecalLayer> DecalsController::AddLayer(int texIndex) {
  if (!isInit || !currentUVArea) return nullptr;
  return AddLayerTo(*currentUVArea, currentCategory, texIndex);
}

std::shared_ptr<DecalLayer> DecalsController::AddLayerNew(int areaIndex, int texIndex, int cat) {
  if (!isInit || areaIndex < 0 || areaIndex >= static_cast<int>(uvAreas.size())) return nullptr;
  const auto& cats = categoryData.categories;
  const DecalCategory* category =
      cat >= 0 && cat < static_cast<int>(cats.size()) ? &cats[static_cast<size_t>(cat)] : nullptr;
  if (!category) Debug::LogWarning("decals: no category " + std::to_string(cat));
  return AddLayerTo(uvAreas[static_cast<size_t>(areaIndex)], category, texIndex);
}

void DecalsController::RemoveCurrentLayer() {
  if (!currentLayer || !currentUVArea) return;
  currentLayer->RemoveRelatedObjects();
  std::erase(currentUVArea->layers, currentLayer);
  currentLayer.reset();
  if (decalTouch) decalTouch->decal.Reset();
  for (auto& l : currentUVArea->layers) l->UpdateZ();
}

void DecalsController::SetCurrentArea(int index) {
  if (index < 0 || index >= static_cast<int>(uvAreas.size())) return;
  currentUVArea = &uvAreas[static_cast<size_t>(index)];
  currentLayer.reset();
}

void DecalsController::SetCurrentLayer(int index) {
  if (index < 0 || !currentUVArea) {
    currentLayer.reset();
    return;
  }
  for (auto& l : currentUVArea->layers) {
    if (l->GetIndex() != index) continue;
    currentLayer = l;
    if (l->category) currentCategory = l->category;
    TouchLayer(l);
    return;
  }
}

void DecalsController::SetCurrentCategory(int index) {
  const auto& cats = categoryData.categories;
  if (index >= 0 && index < static_cast<int>(cats.size()))
    currentCategory = &cats[static_cast<size_t>(index)];
}

void DecalsController::SetCurrentLayerImage(const DecalCategory* category, int index) {
  if (currentLayer) currentLayer->AssignTexture(category, index, false);
}

void DecalsController::FlipCurrentLayerHorizontally(bool flipped) {
  if (currentLayer) currentLayer->FlipHorizontally(flipped);
}

int DecalsController::GetCurrentAreaLayerCount() const {
  return currentUVArea ? static_cast<int>(currentUVArea->layers.size()) : 0;
}

void DecalsController::TouchLayer(const std::shared_ptr<DecalLayer>& layer) {
  if (!decalTouch) return;
  decalTouch->decal = layer->obj1_Diffuse;
  decalTouch->canGetInput = true;
  if (const UVArea* a = layer->area)
    decalTouch->snapCentre = {a->rect.x + a->rect.width * 0.5f,
                              -(a->rect.y + a->rect.height * 0.5f)};
}

void DecalsController::StopFingerInput() {
  if (decalTouch) decalTouch->canGetInput = false;
}

void DecalsController::Reset() {
  for (UVArea& a : uvAreas) {
    for (auto& l : a.layers) l->RemoveRelatedObjects();
    a.layers.clear();
  }
  currentLayer.reset();
  if (decalTouch) decalTouch->decal.Reset();
}

void DecalsController::RegisterOps() {
  Ops::Register("DecalsController.AddLayer", [](const OpArg& arg) {
    if (DecalsController* c = instance.get())
      c->AddLayer(Ops::Convert<int>(arg));
    else
      Debug::LogWarning("DecalsController.AddLayer: no decal controller in this scene");
  });
  Ops::Method("DecalsController.RemoveCurrentLayer", &DecalsController::RemoveCurrentLayer);
  Ops::Method("DecalsController.SetCurrentArea", &DecalsController::SetCurrentArea);
  Ops::Method("DecalsController.SetCurrentLayer", &DecalsController::SetCurrentLayer);
  Ops::Method("DecalsController.SetCurrentCategory", &DecalsController::SetCurrentCategory);
  Ops::Method("DecalsController.FlipCurrentLayerHorizontally",
              &DecalsController::FlipCurrentLayerHorizontally);
  Ops::Method("DecalsController.StopFingerInput", &DecalsController::StopFingerInput);
  Ops::Method("DecalsController.SaveConfig", &DecalsController::SaveConfig);
  Ops::Method("DecalsController.LoadConfiguration", &DecalsController::LoadConfiguration);
  Ops::Method("DecalsController.Reset", &DecalsController::Reset);
}

}  // namespace orv
