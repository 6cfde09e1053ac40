#pragma once
// A decal of another player's car, rebuilt from their description: a quad on
// the car's own render layer with a fixed clip rectangle per area. Its size
// never follows its image.
#include <memory>

#include "decals/decal_category_simple.h"
#include "decals/decal_quad.h"

namespace orv {

class DecalLayerSimple : public DecalQuad {
 public:
  // The clip rectangle (left, top, width, height in the camera plane) of an
  // area: 1 the top, 2 the right side, any other the left side.
  static Vector4 ClipRectOf(int areaIndex);

  static std::shared_ptr<DecalLayerSimple> Create(int areaIndex,
                                                  const DecalCategorySimple* category,
                                                  const Template& layerTemplate,
                                                  GameObject* container, Color colour,
                                                  int imageIndex, int renderLayer);

  const DecalCategorySimple* category = nullptr;
  Vector4 uvarea;

  void AssignTexture(const DecalCategorySimple* cat, int index);
};

}  // namespace orv
