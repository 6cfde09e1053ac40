#pragma once
// The frame system that runs the physics world for the scene: one world step
// per fixed step, contact and trigger notifications to components after the
// steps of a frame, and interpolated body poses written into transforms
// before rendering. Installs itself in the engine the first time the world
// is asked for, so scenes with bodies need no setup.
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace orv {

class Collider;
class Rigidbody;

class PhysicsSystem : public FrameSystem {
 public:
  static PhysicsSystem& instance();
  // The scene's world; made and installed on first use.
  static PhysicsWorld& world();
  // Starts a fresh world; refused (false, logged) while bodies still live in it.
  static bool ResetWorld();

  // Builds the bodies of colliders and rigid bodies that changed since the
  // last step (they are built lazily so fields set after AddComponent count).
  static void SyncBodies();

  // Component bookkeeping.
  static void Add(Collider* c);
  static void Remove(Collider* c);
  static void Add(Rigidbody* rb);
  static void Remove(Rigidbody* rb);
  static void MapBody(BodyId body, Collider* c);
  static void UnmapBody(BodyId body);
  // The collider a body reports as, or null.
  static Collider* ColliderOf(BodyId body);

  void FixedStep(float dt) override;
  void AfterFixedSteps() override;
  void PostLateUpdate() override;

 private:
  PhysicsSystem() = default;
  void Dispatch(const PhysicsEvent& e);

  PhysicsWorld* world_ = nullptr;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Ref<Rigidbody>> bodies_;
  std::unordered_map<BodyId, Ref<Collider>> byBody_;
};

}  // namespace orv
