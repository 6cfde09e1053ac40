#pragma once
// Scene queries against the physics world.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace orv {

class Collider;

struct RayHit {
  Collider* collider = nullptr;  // null for bodies without a collider component (none in scenes)
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

class Physics {
 public:
  // Closest non-trigger hit along the ray up to maxDistance on the layers of layerMask.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      RayHit& hit);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                      std::uint32_t layerMask = kAllLayers);
  // The same, passing through `ignore` (a caster's own body, say).
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      BodyId ignore, RayHit& hit);
  static bool RaycastDown(Vector3 origin, float maxDistance, std::uint32_t layerMask, RayHit& hit) {
    return Raycast(origin, Vector3::down(), maxDistance, layerMask, hit);
  }
};

}  // namespace orv
