#include "modes/slalom_trigger.h"

#include "modes/game_manager_slalom.h"
#include "platform/core/game_object.h"
#include "vehicle/car_controller.h"

namespace orv {

namespace {
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

bool SlalomTrigger::Crosses(Vector3 from, Vector3 to, Vector3 postA, Vector3 postB) {
  const Vector2 p{from.x, from.z}, r{to.x - from.x, to.z - from.z};
  const Vector2 q{postA.x, postA.z}, s{postB.x - postA.x, postB.z - postA.z};
  const float denom = Cross(r, s);
  if (std::fabs(denom) < 1e-9f) return false;  // parallel to the gap: never through it
  const Vector2 qp{q.x - p.x, q.y - p.y};
  const float t = Cross(qp, s) / denom;  // along the car's path
  const float u = Cross(qp, r) / denom;  // along the gap
  return t >= 0 && t <= 1 && u > 0 && u < 1;
}

bool SlalomTrigger::CarCentre(Vector3& out) const {
  GameManagerSlalom* m = GameManagerSlalom::instance.get();
  CarController* car = m ? m->currentCar.get() : nullptr;
  if (!car) return false;
  out = car->transform().position();
  return true;
}

void SlalomTrigger::OnEnable() { hasLast_ = CarCentre(last_); }

void SlalomTrigger::FixedUpdate() {
  Vector3 now;
  if (!CarCentre(now)) return;
  const Vector3 right = transform().rotation() * Vector3::right();
  const Vector3 centre = transform().position();
  const bool crossed =
      hasLast_ && Crosses(last_, now, centre - right * halfWidth, centre + right * halfWidth);
  last_ = now;
  hasLast_ = true;
  if (crossed) Pass();
}

void SlalomTrigger::Pass() {
  // A gate counts once: hidden, it takes no more steps.
  if (!gameObject()->activeInHierarchy()) return;
  if (GameObject* gate = thisObj.get()) gate->SetActive(false);
  if (GameManagerSlalom* m = GameManagerSlalom::instance.get()) m->ShowNextSlalom();
}

}  // namespace orv
