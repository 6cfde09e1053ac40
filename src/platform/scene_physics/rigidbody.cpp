#include "platform/scene_physics/rigidbody.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/physics_system.h"

namespace orv {

Rigidbody::~Rigidbody() { DropBody(); }

void Rigidbody::SetMass(float kg) {
  mass_ = kg > 1e-4f ? kg : 1e-4f;
  if (body_) PhysicsSystem::world().SetMass(body_, mass_);
}

bool Rigidbody::isKinematic() const {
  if (body_ && PhysicsSystem::world().IsValid(body_))
    return PhysicsSystem::world().GetType(body_) == BodyType::Kinematic;
  return kinematic_;
}

void Rigidbody::ReleaseExternalBody() {
  if (!external_) return;
  PhysicsSystem::UnmapBody(body_);
  body_ = kNoBody;
}

void Rigidbody::SetKinematic(bool kinematic) {
  kinematic_ = kinematic;
  if (body_) PhysicsSystem::world().SetKinematic(body_, kinematic);
}

void Rigidbody::SetDrag(float linear) {
  drag_ = linear;
  if (body_) PhysicsSystem::world().SetDamping(body_, drag_, angularDrag_);
}

void Rigidbody::SetAngularDrag(float angular) {
  angularDrag_ = angular;
  if (body_) PhysicsSystem::world().SetDamping(body_, drag_, angularDrag_);
}

Vector3 Rigidbody::velocity() const {
  return body_ ? PhysicsSystem::world().GetLinearVelocity(body_) : Vector3{};
}
void Rigidbody::SetVelocity(Vector3 v) {
  EnsureBody();
  if (body_) PhysicsSystem::world().SetLinearVelocity(body_, v);
}
Vector3 Rigidbody::angularVelocity() const {
  return body_ ? PhysicsSystem::world().GetAngularVelocity(body_) : Vector3{};
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
  EnsureBody();
  if (body_) PhysicsSystem::world().SetAngularVelocity(body_, w);
}
void Rigidbody::AddForce(Vector3 force) {
  EnsureBody();
  if (body_) PhysicsSystem::world().AddForce(body_, force);
}

void Rigidbody::Refresh() {
  if (external_) return;
  DropBody();
  dirty_ = true;
}

void Rigidbody::AdoptBody(BodyId body) {
  DropBody();
  external_ = true;
  dirty_ = false;
  body_ = body;
  PhysicsWorld& w = PhysicsSystem::world();
  mass_ = w.GetMass(body);
  kinematic_ = w.GetType(body) == BodyType::Kinematic;
  for (Collider* c : gameObject()->GetComponents<Collider>()) c->DropOwnBody();
  auto cs = gameObject()->GetComponents<Collider>();
  if (!cs.empty()) PhysicsSystem::MapBody(body, cs.front());
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
}

void Rigidbody::OnEnable() {
  PhysicsSystem::Add(this);
  for (Collider* c : gameObject()->GetComponents<Collider>()) c->DropOwnBody();
  Refresh();
}

void Rigidbody::OnDisable() {
  if (!external_) DropBody();
  PhysicsSystem::Remove(this);
  for (Collider* c : gameObject()->GetComponents<Collider>()) c->MarkDirty();
}

void Rigidbody::EnsureBody() {
  if (!dirty_ || external_ || !isActiveAndEnabled()) return;
  dirty_ = false;
  RigidBodyDesc d;
  d.type = kinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
  Collider* first = nullptr;
  for (Collider* c : gameObject()->GetComponents<Collider>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (!first) {
      first = c;
      d.isTrigger = c->isTrigger();
      d.friction = c->friction;
    }
    d.shapes.push_back(c->Shape());
  }
  if (d.shapes.empty()) return;  // no shape yet: built once a collider arrives
  d.mass = mass_;
  d.position = transform().position();
  d.rotation = transform().rotation();
  d.linearDamping = drag_;
  d.angularDamping = angularDrag_;
  d.continuousCollision = continuousCollision;
  d.layer = gameObject()->layer;
  d.user = first;
  body_ = PhysicsSystem::world().CreateBody(d);
  PhysicsSystem::MapBody(body_, first);
  lastPosition_ = d.position;
  lastRotation_ = d.rotation;
}

void Rigidbody::DropBody() {
  if (body_ == kNoBody) return;
  PhysicsSystem::UnmapBody(body_);
  if (!external_) PhysicsSystem::world().DestroyBody(body_);
  body_ = kNoBody;
}

bool Rigidbody::TransformMoved() const {
  return (transform().position() - lastPosition_).sqrMagnitude() > 1e-10f ||
         std::fabs(Quaternion::Dot(transform().rotation(), lastRotation_)) < 1.0f - 1e-6f;
}

void Rigidbody::BeforeStep() {
  if (!body_) return;
  PhysicsWorld& w = PhysicsSystem::world();
  if (!w.IsValid(body_)) return;
  bool kinematicNow = w.GetType(body_) == BodyType::Kinematic;
  // A kinematic body goes where its transform is; a moved transform teleports
  // a dynamic one.
  if (TransformMoved() && !external_)
    w.SetPose(body_, {transform().position(), transform().rotation()});
  if (!kinematicNow && !useGravity_) w.AddForce(body_, -w.gravity() * w.GetMass(body_));
}

void Rigidbody::AfterStep() {
  if (!body_) return;
  PhysicsWorld& w = PhysicsSystem::world();
  if (!w.IsValid(body_)) return;
  Pose p = w.GetPose(body_);
  transform().SetPositionAndRotation(p.position, p.rotation);
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
}

void Rigidbody::WriteInterpolated(float alpha) {
  if (!body_ || !interpolate) return;
  PhysicsWorld& w = PhysicsSystem::world();
  if (!w.IsValid(body_)) return;
  Pose p = w.InterpolatedPose(body_, alpha);
  transform().SetPositionAndRotation(p.position, p.rotation);
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
}

}  // namespace orv
