#include "platform/scene_physics/physics.h"

#include "platform/scene_physics/physics_system.h"

namespace orv {

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      RayHit& hit) {
  return Raycast(origin, direction, maxDistance, layerMask, kNoBody, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      BodyId ignore, RayHit& hit) {
  // Bodies made this frame take part before the next step.
  PhysicsSystem::SyncBodies();
  auto h = PhysicsSystem::world().Raycast(origin, direction, maxDistance, layerMask, ignore);
  if (!h) return false;
  hit.collider = PhysicsSystem::ColliderOf(h->body);
  hit.point = h->point;
  hit.normal = h->normal;
  hit.distance = h->distance;
  return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                      std::uint32_t layerMask) {
  RayHit h;
  return Raycast(origin, direction, maxDistance, layerMask, h);
}

}  // namespace orv
