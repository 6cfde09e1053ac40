#include "platform/scene_physics/box_collider.h"

#include <algorithm>

namespace orv {

ColliderShape BoxCollider::Shape() const {
  Vector3 s = Scale();
  Vector3 half{size.x * s.x * 0.5f, size.y * s.y * 0.5f, size.z * s.z * 0.5f};
  return ColliderShape::Box(half, {center.x * s.x, center.y * s.y, center.z * s.z});
}

}  // namespace orv
