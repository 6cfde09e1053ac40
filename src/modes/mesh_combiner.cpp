#include "modes/mesh_combiner.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/mesh_combine.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

void MeshCombiner::Start() { Combine(); }

void MeshCombiner::Combine() {
  if (done_) return;
  done_ = true;
  const Matrix4x4 toLocal = transform().localToWorldMatrix().inverse();
  std::vector<CombineInstance> pieces;
  std::vector<std::shared_ptr<Material>> materials;
  auto slotOf = [&](const std::shared_ptr<Material>& m) {
    for (size_t i = 0; i < materials.size(); ++i)
      if (materials[i] == m) return static_cast<int>(i);
    materials.push_back(m);
    return static_cast<int>(materials.size()) - 1;
  };
  std::vector<GameObject*> merged;
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) {
    if (!r->mesh || r->materials.empty()) continue;
    const Matrix4x4 m = toLocal * r->transform().localToWorldMatrix();
    const int subs = std::max(1, r->mesh->subMeshCount());
    for (int s = 0; s < subs; ++s) {
      const auto& mat = r->materials[static_cast<size_t>(
          std::min<int>(s, static_cast<int>(r->materials.size()) - 1))];
      if (!mat) continue;
      pieces.push_back({r->mesh, subs > 1 ? s : -1, m, slotOf(mat)});
    }
    merged.push_back(r->gameObject());
  }
  for (GameObject* go : merged) go->SetActive(false);
  auto* own = GetComponent<MeshRenderer>();
  if (!own) own = gameObject()->AddComponent<MeshRenderer>();
  own->mesh = CombineMeshes(pieces);
  own->materials = materials;
  gameObject()->SetActive(true);
}

}  // namespace orv
