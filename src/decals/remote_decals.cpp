#include "decals/remote_decals.h"

#include <map>

#include "decals/decal_camera.h"
#include "decals/decal_description.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"

namespace orv {

RemoteDecals* RemoteDecals::Build(std::string_view description, int renderLayer,
                                  const std::shared_ptr<Material>& bodyMaterial,
                                  Vector3 cameraPosition, const DecalCategorySimpleData& categories,
                                  const Template& layerTemplate) {
  DecalCamera* dc = DecalCamera::Create("CameraDiffuse", kResolution, renderLayer, cameraPosition);
  auto* set = dc->gameObject()->AddComponent<RemoteDecals>();
  set->camera = dc;
  std::map<int, GameObject*> containers;
  for (int a = 0; a < DecalDescription::kRemoteAreas; ++a)
    containers[a] = GameObject::Create("Layers " + std::to_string(a), dc->layers.get());
  const int count = static_cast<int>(categories.categories.size());
  for (const RemoteDecal& r : DecalDescription::ReadRemote(description)) {
    const DecalRecord& d = r.decal;
    if (d.category < 0 || d.category >= count) {
      Debug::LogWarning("remote decals: no category " + std::to_string(d.category) +
                        "; that decal is left out");
      continue;
    }
    auto layer =
        DecalLayerSimple::Create(r.area, &categories.categories[static_cast<size_t>(d.category)],
                                 layerTemplate, containers[r.area], d.color, d.image, renderLayer);
    // The saved depth decides the drawing order, as in the garage.
    layer->SetPosition(d.position);
    layer->SetRotation(d.rotation);
    layer->SetWidth(d.width);
    layer->SetHeight(d.height);
    layer->FlipHorizontally(d.flipped);
    set->layers.push_back(std::move(layer));
  }
  if (bodyMaterial) bodyMaterial->SetTexture("_DecalTex", dc->texture);
  return set;
}

}  // namespace orv
