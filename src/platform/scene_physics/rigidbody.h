#pragma once
// A body moved by the physics world. Its shapes are the colliders on the same
// object; the transform follows the body after every step (interpolated for
// rendering) and moving the transform by hand teleports the body.
#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace orv {

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);
  bool isKinematic() const;
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on) { useGravity_ = on; }
  float drag() const { return drag_; }
  void SetDrag(float linear);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angular);
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  void AddForce(Vector3 force);
  // Sweeps the body so it cannot pass through thin walls at speed.
  bool continuousCollision = false;
  // Rendering sees the pose between the last two steps.
  bool interpolate = true;

  BodyId body() const { return body_; }
  // Rebuilds the body from the colliders at the next step.
  void Refresh();
  // Takes a body made elsewhere (the car model) instead of building one;
  // the object's colliders then only name the body in events.
  void AdoptBody(BodyId body);
  bool external() const { return external_; }
  // Forgets an adopted body that its maker is about to destroy.
  void ReleaseExternalBody();

  void OnEnable() override;
  void OnDisable() override;

  // Physics-internal.
  void EnsureBody();
  void BeforeStep();
  void AfterStep();
  void WriteInterpolated(float alpha);

 private:
  void DropBody();
  bool TransformMoved() const;

  BodyId body_ = kNoBody;
  bool external_ = false;
  bool dirty_ = true;
  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vector3 lastPosition_;
  Quaternion lastRotation_;
};

}  // namespace orv
