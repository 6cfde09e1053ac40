#include "platform/scene_physics/capsule_collider.h"

#include <algorithm>

namespace orv {

ColliderShape CapsuleCollider::Shape() const {
  Vector3 s = Scale();
  float k = std::max(s.x, s.z);
  return ColliderShape::Capsule(radius * k, std::max(height * s.y, 2 * radius * k),
                                {center.x * s.x, center.y * s.y, center.z * s.z});
}

}  // namespace orv
