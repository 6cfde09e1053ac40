#pragma once
// One decal of the garage car: a textured quad on render layer 31 under its
// area's container, drawn by the decal camera into the decal texture. The
// quad's transform is the authority for position, rotation and size (touch
// handling moves it directly; saving reads it); the cached fields hold what
// was last set through the layer.
//
// Position is local to the container: x right from the texture's left edge
// (0..1), y up from its top edge (0 at the top, -1 at the bottom), z the
// depth 1 + 0.01 x sibling index (index 0 is the top of the stack).
#include <memory>
#include <string>

#include "decals/decal_quad.h"
#include "decals/uv_area.h"

namespace orv {

struct DecalCategory;

class DecalLayer : public DecalQuad {
 public:
  static constexpr int kRenderLayer = 31;

  // A new layer on top of `area`'s stack in `container`, appended to the
  // area's layers, with image `imageIndex` of `category` on its way.
  static std::shared_ptr<DecalLayer> Create(UVArea& area, const DecalCategory* category,
                                            const Template& layerTemplate, GameObject* container,
                                            Color colour, int imageIndex);

  const DecalCategory* category = nullptr;
  std::string name;
  UVArea* area = nullptr;
  bool flippedV = false;  // nothing sets it and it is not saved

  void SetName(const std::string& n);
  // Asks for image `index` of `cat`; when it arrives, `isLoaded` false
  // first resizes the layer to the image's proportions.
  void AssignTexture(const DecalCategory* cat, int index, bool isLoaded);
  void ResetPosition();
  void ResetScale();
  int GetIndex() const;
  float ComputeLayerDepth() const;
  void UpdateZ();
  float GetRotation() const;
  float GetWidth() const;
  float GetHeight() const;
  Vector3 GetPosition() const;
  void RemoveRelatedObjects();
};

}  // namespace orv
