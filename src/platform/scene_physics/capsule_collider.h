#pragma once
// An upright capsule around `center`, in the object's local space.
#include "platform/scene_physics/collider.h"

namespace orv {

class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;  // along local Y, caps included
  ColliderShape Shape() const override;
};

}  // namespace orv
