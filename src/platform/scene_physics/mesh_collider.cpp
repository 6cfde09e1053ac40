#include "platform/scene_physics/mesh_collider.h"

#include <algorithm>

namespace orv {

ColliderShape MeshCollider::Shape() const {
  Vector3 s = Scale();
  std::vector<Vector3> v = vertices;
  for (Vector3& p : v) p = {p.x * s.x, p.y * s.y, p.z * s.z};
  return ColliderShape::TriangleMesh(std::move(v), indices);
}

}  // namespace orv
