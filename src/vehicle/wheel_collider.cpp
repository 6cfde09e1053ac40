#include "vehicle/wheel_collider.h"

#include "platform/core/debug.h"
#include "platform/physics/car_simulation.h"
#include "vehicle/car_controller.h"

namespace orv {

namespace {
const WheelState* State(const WheelCollider& w) {
  CarSimulation* sim = w.car ? w.car->simulation() : nullptr;
  return sim ? &sim->wheel(w.index) : nullptr;
}
}  // namespace

float WheelCollider::camber() const {
  const WheelState* s = State(*this);
  return s ? s->camber : 0.0f;
}
void WheelCollider::SetCamber(float degrees) {
  if (car) car->SetCamber(degrees);
}
float WheelCollider::suspensionDistance() const {
  const WheelState* s = State(*this);
  return s ? s->suspensionDistance : 0.0f;
}
void WheelCollider::SetSuspensionDistance(float distance) {
  if (!car) return;
  if (index <= kFrontRight)
    car->SetFrontSuspensionDistance(distance);
  else
    car->SetRearSuspensionDistance(distance);
}
float WheelCollider::radius() const {
  const WheelState* s = State(*this);
  return s ? s->radius : 0.0f;
}
void WheelCollider::SetRadius(float radius) {
  CarSimulation* sim = car ? car->simulation() : nullptr;
  if (sim) sim->SetWheelRadius(index, radius);
}
bool WheelCollider::isGrounded() const {
  const WheelState* s = State(*this);
  return s && s->grounded;
}
float WheelCollider::rpm() const {
  const WheelState* s = State(*this);
  return s ? s->angularVelocity * 60.0f / (2.0f * Mathf::PI) : 0.0f;
}

}  // namespace orv
