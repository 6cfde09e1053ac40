#pragma once
// The mesh draws of one scene, collected by the scene glue and drawn by the
// renderer once per camera that sees them.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace orv {

struct MeshDraw {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  Matrix4x4 localToWorld;
  int layer = 0;     // render layer 0..31
  int submesh = -1;  // -1: every submesh with this material
  // Replaces the material's "_Color" for this draw only.
  std::optional<Color> colorOverride;
};

class DrawList {
 public:
  void Clear() { draws_.clear(); }
  void Add(MeshDraw draw);
  void DrawMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                const Matrix4x4& localToWorld, int layer = 0, int submesh = -1,
                std::optional<Color> colorOverride = std::nullopt);
  const std::vector<MeshDraw>& draws() const { return draws_; }
  size_t size() const { return draws_.size(); }

 private:
  std::vector<MeshDraw> draws_;
};

}  // namespace orv
