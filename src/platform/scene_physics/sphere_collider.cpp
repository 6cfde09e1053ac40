#include "platform/scene_physics/sphere_collider.h"

#include <algorithm>

namespace orv {

ColliderShape SphereCollider::Shape() const {
  Vector3 s = Scale();
  float k = std::max({s.x, s.y, s.z});
  return ColliderShape::Sphere(radius * k, {center.x * s.x, center.y * s.y, center.z * s.z});
}

}  // namespace orv
