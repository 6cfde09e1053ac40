#pragma once
// The physics world: Bullet behind a handle-based interface.
//
// The caller drives time: Step(dt) runs exactly one fixed step. The frame loop
// decides how many steps a frame takes (and applies the time scale), then calls
// DrainEvents() and hands the contact and trigger events to components.
// Rendering reads InterpolatedPose(body, alpha) with alpha = the fraction of a
// step that the frame's clock runs ahead of the last step.
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_types.h"

namespace orv {

class PhysicsWorld {
 public:
  static constexpr double kDefaultFixedStep = 1.0 / 120.0;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- Time
  double fixedStep() const;
  void SetFixedStep(double seconds);
  // One fixed step of dt seconds (normally fixedStep()).
  void Step(double dt);
  // Steps taken since the world was made.
  std::uint64_t stepCount() const;
  Vector3 gravity() const;
  void SetGravity(Vector3 g);

  // ---- Bodies
  BodyId CreateBody(const RigidBodyDesc& desc);
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  int bodyCount() const;

  Pose GetPose(BodyId body) const;
  // Teleports the body; the interpolation restarts from the new pose.
  void SetPose(BodyId body, const Pose& pose);
  // Pose between the previous and the current step: alpha 0 is the previous step, 1 the current.
  Pose InterpolatedPose(BodyId body, float alpha) const;

  Vector3 GetLinearVelocity(BodyId body) const;
  void SetLinearVelocity(BodyId body, Vector3 v);
  Vector3 GetAngularVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, Vector3 w);
  // Velocity of a world point fixed to the body.
  Vector3 GetPointVelocity(BodyId body, Vector3 worldPoint) const;
  void AddForce(BodyId body, Vector3 force);  // for the next step
  void AddForceAtPosition(BodyId body, Vector3 force, Vector3 worldPoint);
  void AddImpulse(BodyId body, Vector3 impulse);  // changes velocity now
  void AddTorque(BodyId body, Vector3 torque);

  BodyType GetType(BodyId body) const;
  // Switches between Dynamic and Kinematic at run time (Static bodies stay static).
  // Going kinematic zeroes velocities; going dynamic starts at rest.
  void SetKinematic(BodyId body, bool kinematic);
  float GetMass(BodyId body) const;
  void SetMass(BodyId body, float mass);
  void SetDamping(BodyId body, float linear, float angular);
  void SetContinuousCollision(BodyId body, bool on);
  bool GetContinuousCollision(BodyId body) const;
  Vector3 GetCenterOfMass(BodyId body) const;  // body space
  int GetLayer(BodyId body) const;
  void SetLayer(BodyId body, int layer, std::uint32_t collisionMask);
  void* GetUser(BodyId body) const;
  int GetUserId(BodyId body) const;
  bool IsTrigger(BodyId body) const;

  // ---- Queries
  // Closest hit along the segment from origin, direction (normalised here), up to maxDistance.
  // Triggers are skipped unless hitTriggers; `ignore` is skipped too (e.g. the caster itself).
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    std::uint32_t layerMask = kAllLayers, BodyId ignore = kNoBody,
                                    bool hitTriggers = false) const;
  std::optional<RaycastHit> RaycastDown(Vector3 origin, float maxDistance,
                                        std::uint32_t layerMask = kAllLayers,
                                        BodyId ignore = kNoBody) const {
    return Raycast(origin, Vector3::down(), maxDistance, layerMask, ignore);
  }

  // ---- Events
  // Contact and trigger changes since the last call, in the order the steps found them.
  std::vector<PhysicsEvent> DrainEvents();
  // Whether two bodies touch after the last step (triggers: overlap).
  bool AreTouching(BodyId a, BodyId b) const;

  // Bullet-side state for the engine layer's own code (the car model); not for game code.
  struct Impl;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv
