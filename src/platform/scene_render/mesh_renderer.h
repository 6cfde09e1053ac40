#pragma once
// Draws a mesh with one material per submesh at its object's transform.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace orv {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  std::optional<Color> colorOverride;

  // The first material (created as a "Standard" one when missing).
  std::shared_ptr<Material>& material();
  void SetMaterial(std::shared_ptr<Material> m) { materials.assign(1, std::move(m)); }

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<MeshRenderer*>& all();
};

}  // namespace orv
