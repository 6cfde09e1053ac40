#pragma once
// Merges the meshes of its hierarchy into one on its first frame: every mesh
// renderer below it (its own included) is folded into a new mesh on its own
// renderer, one submesh per distinct material, and their objects are hidden.
// Static scenery built from many pieces then costs one draw per material.
// Keep colliders off the merged objects: hiding them takes their colliders too.
#include "platform/core/component.h"

namespace orv {

class MeshCombiner : public Component {
 public:
  void Start() override;
  // Merges now (Start calls it); safe to call once the hierarchy is built.
  void Combine();

 private:
  bool done_ = false;
};

}  // namespace orv
