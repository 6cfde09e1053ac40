#include "decals/decal_layer_simple.h"

namespace orv {

Vector4 DecalLayerSimple::ClipRectOf(int areaIndex) {
  switch (areaIndex) {
    case 1:
      return {-0.2f, 0.5f, 0.4f, 1};
    case 2:
      return {0.2f, 0.5f, 0.5f, 1};
    default:
      return {-0.5f, 0.5f, 0.3f, 1};
  }
}

std::shared_ptr<DecalLayerSimple> DecalLayerSimple::Create(int areaIndex,
                                                           const DecalCategorySimple* category,
                                                           const Template& layerTemplate,
                                                           GameObject* container, Color colour,
                                                           int imageIndex, int renderLayer) {
  auto layer = std::make_shared<DecalLayerSimple>();
  layer->category = category;
  layer->MakeQuad(layerTemplate, container, renderLayer);
  layer->SetRotation(0);
  layer->SetColor(colour);
  layer->AssignTexture(category, imageIndex);
  layer->uvarea = ClipRectOf(areaIndex);
  layer->SetClipRect(layer->uvarea);
  return layer;
}

void DecalLayerSimple::AssignTexture(const DecalCategorySimple* cat, int index) {
  category = cat;
  textureIndex = index;
  LoadImage(cat ? cat->ImageAddress(index) : std::string(), false);
}

}  // namespace orv
