#include "modes/parking_zone.h"

#include <algorithm>
#include <cmath>

#include "core/const.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_physics/rigidbody.h"

namespace orv {

namespace {

bool Within(const BoxCollider& zone, Vector3 world) {
  const Vector3 p = zone.transform().InverseTransformPoint(world) - zone.center;
  return std::fabs(p.x) <= zone.size.x * 0.5f && std::fabs(p.z) <= zone.size.z * 0.5f;
}

}  // namespace

bool ParkingZone::HoldsAnEnd(const BoxCollider& zone, const Collider& car) {
  const ColliderShape shape = car.Shape();
  if (shape.type != ShapeType::Box) return true;
  // The shape is in the body's space: the rigid body's object, or the collider's own.
  const Rigidbody* rb = car.attachedRigidbody();
  const Transform& frame = rb ? rb->transform() : car.transform();
  auto corner = [&](float x, float z) {
    const Vector3 local = shape.localPosition + shape.localRotation * Vector3{x, 0, z};
    return frame.position() + frame.rotation() * local;
  };
  const Vector3 h = shape.halfExtents;
  for (float end : {h.z, -h.z})
    if (Within(zone, corner(-h.x, end)) && Within(zone, corner(h.x, end))) return true;
  return false;
}

void ParkingZone::OnTriggerEnter(Collider* other) {
  if (!other || other->tag() != Const::PLAYER_TAG) return;
  touching_.emplace_back(other);
  Refresh();
}

void ParkingZone::OnTriggerExit(Collider* other) {
  if (!other) return;
  std::erase_if(touching_, [&](const Ref<Collider>& c) { return !c || c.get() == other; });
  Refresh();
}

void ParkingZone::Update() {
  if (!touching_.empty()) Refresh();
}

void ParkingZone::OnDisable() {
  touching_.clear();
  if (inside_) Mark(false);
  inside_ = false;
}

void ParkingZone::Refresh() {
  const auto* zone = GetComponent<BoxCollider>();
  bool inside = false;
  for (const Ref<Collider>& c : touching_)
    if (c && (!zone || HoldsAnEnd(*zone, *c))) inside = true;
  if (inside != inside_ || touching_.empty()) Mark(inside);
  inside_ = inside;
}

}  // namespace orv
