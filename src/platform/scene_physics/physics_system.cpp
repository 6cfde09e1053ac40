#include "platform/scene_physics/physics_system.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/collision.h"
#include "platform/scene_physics/rigidbody.h"

namespace orv {

namespace {
template <class T>
void Erase(std::vector<Ref<T>>& v, T* p) {
  v.erase(std::remove_if(v.begin(), v.end(), [p](const Ref<T>& r) { return !r || r.get() == p; }),
          v.end());
}
template <class T>
void AddUnique(std::vector<Ref<T>>& v, T* p) {
  for (const Ref<T>& r : v)
    if (r.get() == p) return;
  v.emplace_back(p);
}
}  // namespace

PhysicsSystem& PhysicsSystem::instance() {
  // Never destroyed: components torn down at exit still reach the world.
  static PhysicsSystem* s = new PhysicsSystem();
  return *s;
}

PhysicsWorld& PhysicsSystem::world() {
  PhysicsSystem& s = instance();
  if (!s.world_) {
    s.world_ = new PhysicsWorld();
    Engine::AddSystem(&s);
  }
  return *s.world_;
}

bool PhysicsSystem::ResetWorld() {
  PhysicsSystem& s = instance();
  if (s.world_ && s.world_->bodyCount() > 0) {
    Debug::LogWarning("physics world kept: " + std::to_string(s.world_->bodyCount()) +
                      " bodies still live in it");
    return false;
  }
  delete s.world_;
  s.world_ = nullptr;
  s.byBody_.clear();
  world();
  return true;
}

// The first collider or body of a scene installs the system.
void PhysicsSystem::Add(Collider* c) {
  world();
  AddUnique(instance().colliders_, c);
}
void PhysicsSystem::Remove(Collider* c) { Erase(instance().colliders_, c); }
void PhysicsSystem::Add(Rigidbody* rb) {
  world();
  AddUnique(instance().bodies_, rb);
}
void PhysicsSystem::Remove(Rigidbody* rb) { Erase(instance().bodies_, rb); }
void PhysicsSystem::MapBody(BodyId body, Collider* c) {
  if (body != kNoBody) instance().byBody_[body] = c;
}
void PhysicsSystem::UnmapBody(BodyId body) { instance().byBody_.erase(body); }

Collider* PhysicsSystem::ColliderOf(BodyId body) {
  auto& m = instance().byBody_;
  auto it = m.find(body);
  return it == m.end() ? nullptr : it->second.get();
}

void PhysicsSystem::SyncBodies() {
  PhysicsSystem& s = instance();
  world();
  // Copies: building may add or drop entries.
  auto colliders = s.colliders_;
  for (auto& c : colliders)
    if (c) c->EnsureBody();
  auto bodies = s.bodies_;
  for (auto& rb : bodies)
    if (rb) rb->EnsureBody();
}

void PhysicsSystem::FixedStep(float dt) {
  SyncBodies();
  auto bodies = bodies_;
  for (auto& rb : bodies)
    if (rb) rb->BeforeStep();
  world_->Step(dt);
  for (auto& rb : bodies)
    if (rb) rb->AfterStep();
}

void PhysicsSystem::AfterFixedSteps() {
  if (!world_) return;
  for (const PhysicsEvent& e : world_->DrainEvents()) Dispatch(e);
}

void PhysicsSystem::PostLateUpdate() {
  if (!world_) return;
  float alpha = Time::fixedInterpolation();
  auto bodies = bodies_;
  for (auto& rb : bodies)
    if (rb && rb->isActiveAndEnabled()) rb->WriteInterpolated(alpha);
}

namespace {
// Hands one side of an event to every active component of its object.
template <class Fn>
void ForComponents(GameObject* go, Fn fn) {
  std::vector<Ref<Component>> list;
  for (const auto& c : go->components()) list.emplace_back(c.get());
  for (auto& c : list)
    if (c && c->isActiveAndEnabled()) fn(c.get());
}

Vector3 VelocityOf(PhysicsWorld& w, BodyId b) {
  return w.IsValid(b) ? w.GetLinearVelocity(b) : Vector3{};
}
}  // namespace

void PhysicsSystem::Dispatch(const PhysicsEvent& e) {
  // Bodies may have gone since the step; their colliders are then unknown.
  Ref<Collider> a = ColliderOf(e.a), b = ColliderOf(e.b);
  if (!a || !b) return;
  Ref<GameObject> ga = a->gameObject(), gb = b->gameObject();
  switch (e.type) {
    case PhysicsEventType::TriggerEnter:
    case PhysicsEventType::TriggerExit: {
      bool enter = e.type == PhysicsEventType::TriggerEnter;
      ForComponents(ga.get(), [&](Component* c) {
        if (!b) return;
        enter ? c->OnTriggerEnter(b.get()) : c->OnTriggerExit(b.get());
      });
      if (!gb || !a) return;
      ForComponents(gb.get(), [&](Component* c) {
        if (!a) return;
        enter ? c->OnTriggerEnter(a.get()) : c->OnTriggerExit(a.get());
      });
      break;
    }
    case PhysicsEventType::CollisionEnter:
    case PhysicsEventType::CollisionExit: {
      bool enter = e.type == PhysicsEventType::CollisionEnter;
      Vector3 va = VelocityOf(*world_, e.a), vb = VelocityOf(*world_, e.b);
      Collision toA{b.get(), gb.get(), gb->tag, e.point, e.normal, vb - va};
      Collision toB{a.get(), ga.get(), ga->tag, e.point, -e.normal, va - vb};
      ForComponents(ga.get(), [&](Component* c) {
        enter ? c->OnCollisionEnter(toA) : c->OnCollisionExit(toA);
      });
      if (!gb) return;
      ForComponents(gb.get(), [&](Component* c) {
        enter ? c->OnCollisionEnter(toB) : c->OnCollisionExit(toB);
      });
      break;
    }
  }
}

}  // namespace orv
