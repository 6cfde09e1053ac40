#pragma once
// A sphere of `radius` around `center`, in the object's local space.
#include "platform/scene_physics/collider.h"

namespace orv {

class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  ColliderShape Shape() const override;
};

}  // namespace orv
