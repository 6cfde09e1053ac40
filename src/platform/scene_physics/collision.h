#pragma once
// What a component learns about a contact that starts or ends.
#include <string>

#include "platform/core/math.h"

namespace orv {

class Collider;
class GameObject;

struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  std::string tag;  // the other object's tag
  Vector3 point;    // a contact point at enter (world); zero at exit
  Vector3 normal;   // pointing from the other object towards this one
  // Velocity of the other body relative to this one when the event was read.
  Vector3 relativeVelocity;
};

}  // namespace orv
