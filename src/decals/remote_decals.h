#pragma once
// Another player's decals on their car: the description they sent, read
// with the bounds of DecalDescription::ReadRemote, rebuilt as light-weight
// layers that the car's own decal camera draws, on the car's own render
// layer, into a texture the car's body material shows as "_DecalTex".
#include <memory>
#include <string_view>
#include <vector>

#include "decals/decal_category_simple.h"
#include "decals/decal_layer_simple.h"
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace orv {

class DecalCamera;

class RemoteDecals : public Component {
 public:
  static constexpr int kResolution = 1024;

  // The one call of the online appearance: builds the camera object (at
  // `cameraPosition`, away from what other cameras see) and the layers of
  // `description`, and binds the texture to `bodyMaterial`. `categories`
  // must outlive the object (the game's list does).
  static RemoteDecals* Build(
      std::string_view description, int renderLayer, const std::shared_ptr<Material>& bodyMaterial,
      Vector3 cameraPosition,
      const DecalCategorySimpleData& categories = DecalCategorySimpleData::Game(),
      const Template& layerTemplate = Template::Find("DecalLayer"));

  Ref<DecalCamera> camera;
  std::vector<std::shared_ptr<DecalLayerSimple>> layers;
};

}  // namespace orv
