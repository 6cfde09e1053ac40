#pragma once
// A box of `size` around `center`, in the object's local space.
#include "platform/scene_physics/collider.h"

namespace orv {

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};
  ColliderShape Shape() const override;
};

}  // namespace orv
