#include "modes/tiling_offset.h"

#include "platform/core/game_object.h"
#include "platform/core/tween.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

void TilingOffset::Start() {
  auto* r = GetComponent<MeshRenderer>();
  if (!r || r->materials.empty()) return;
  // The scrolled material is this renderer's own.
  auto material = std::make_shared<Material>(*r->material());
  r->SetMaterial(material);
  std::weak_ptr<Material> weak = material;
  Tween::Value(gameObject(), 0, isReverse ? -10.0f : 10.0f, time, [weak](float v) {
    if (auto m = weak.lock()) m->SetMainTextureOffset({v, 0});
  }).SetLoopRestart();
}

}  // namespace orv
