#pragma once
// Base of the collider components. A collider on an object with a Rigidbody
// becomes a shape of that body; without one it is a static body of its own,
// placed where its transform stands when it is built.
#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace orv {

class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  Rigidbody* attachedRigidbody() const;
  // The body this collider belongs to (its own or the rigid body's).
  BodyId body() const;
  float friction = 0.6f;

  // Shape in the owner's body space (center and scale applied).
  virtual ColliderShape Shape() const = 0;
  // Rebuilds the body from the current fields.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

  // Physics-internal: builds the own static body when needed.
  void EnsureBody();
  void DropOwnBody();
  void MarkDirty() { dirty_ = true; }

 protected:
  Vector3 Scale() const;

 private:
  bool isTrigger_ = false;
  BodyId own_ = kNoBody;
  bool dirty_ = true;
};

}  // namespace orv
