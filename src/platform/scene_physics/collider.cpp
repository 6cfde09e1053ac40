#include "platform/scene_physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/scene_physics/physics_system.h"
#include "platform/scene_physics/rigidbody.h"

namespace orv {

Collider::~Collider() { DropOwnBody(); }

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* rb = GetComponent<Rigidbody>();
  return rb && rb->enabled() ? rb : nullptr;
}

BodyId Collider::body() const {
  if (own_ != kNoBody) return own_;
  Rigidbody* rb = attachedRigidbody();
  return rb ? rb->body() : kNoBody;
}

void Collider::Refresh() {
  if (Rigidbody* rb = attachedRigidbody()) {
    rb->Refresh();
    return;
  }
  DropOwnBody();
  dirty_ = true;
}

void Collider::OnEnable() {
  dirty_ = true;
  PhysicsSystem::Add(this);
  if (Rigidbody* rb = attachedRigidbody()) rb->Refresh();
}

void Collider::OnDisable() {
  DropOwnBody();
  PhysicsSystem::Remove(this);
  if (Rigidbody* rb = attachedRigidbody()) rb->Refresh();
}

void Collider::EnsureBody() {
  if (!dirty_ || !isActiveAndEnabled()) return;
  dirty_ = false;
  if (attachedRigidbody()) return;  // a shape of the rigid body
  RigidBodyDesc d;
  d.type = BodyType::Static;
  d.shapes.push_back(Shape());
  d.position = transform().position();
  d.rotation = transform().rotation();
  d.isTrigger = isTrigger_;
  d.friction = friction;
  d.layer = gameObject()->layer;
  d.user = this;
  own_ = PhysicsSystem::world().CreateBody(d);
  PhysicsSystem::MapBody(own_, this);
}

void Collider::DropOwnBody() {
  if (own_ == kNoBody) return;
  PhysicsSystem::UnmapBody(own_);
  PhysicsSystem::world().DestroyBody(own_);
  own_ = kNoBody;
}

Vector3 Collider::Scale() const { return transform().lossyScale(); }

}  // namespace orv
