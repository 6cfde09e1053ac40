#pragma once
// A test ground for the car: a flat floor (a box or a triangle mesh) plus
// helpers to add slopes, kerbs and walls, and to drive the car in fixed steps.
#include <functional>
#include <memory>

#include "platform/physics/car_presets.h"
#include "platform/physics/car_simulation.h"
#include "platform/physics/physics_world.h"

namespace orv::test {

class CarTrack {
 public:
  static constexpr float kStep = 1.0f / 120.0f;

  explicit CarTrack(bool meshFloor = false);

  BodyId AddBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = {});
  // A car standing at rest on the floor at `position`, heading along +Z.
  CarSimulation& AddCar(Vector3 position = {}, int preset = 0, Quaternion rotation = {});
  // Steps the world for `seconds`; `each` runs before every step with the time so far.
  void Run(float seconds, const std::function<void(float)>& each = {});
  // Steps until `until` holds or `limit` seconds pass; returns the time taken.
  float RunUntil(float limit, const std::function<bool()>& until,
                 const std::function<void(float)>& each = {});

  PhysicsWorld world;
  CarPresets presets;
  std::unique_ptr<CarSimulation> car;
  float time = 0;
};

// Up-ness of the car: 1 upright, 0 on its side, -1 on its roof.
float Uprightness(const CarSimulation& car);

}  // namespace orv::test
