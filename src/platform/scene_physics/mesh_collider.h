#pragma once
// A static triangle mesh (terrain, tracks). Only for objects without a
// Rigidbody: Bullet cannot move triangle meshes.
#include <vector>

#include "platform/scene_physics/collider.h"

namespace orv {

class MeshCollider : public Collider {
 public:
  // Triangles in the object's local space, three indices each.
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  ColliderShape Shape() const override;
};

}  // namespace orv
