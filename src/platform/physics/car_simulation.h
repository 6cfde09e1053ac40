#pragma once
// A drivable car in a PhysicsWorld: a convex chassis body with continuous
// collision, four ray-cast wheels with spring/damper suspension, a tyre model
// with a friction circle, and the Drivetrain. It steps inside the world's own
// steps, so the caller only sets inputs before stepping and reads the results
// after.
//
// Body space of the car: x right, y up, z forward; the origin is the ground
// under the car's centre at rest.
//
// driftAngle() is the signed angle between the heading and the velocity in the
// ground plane, in radians: positive when the car moves towards its right
// (the tail slides out to the left, as in a slide through a left-hand bend),
// negative towards its left.
#include <array>
#include <memory>

#include "platform/physics/car_params.h"
#include "platform/physics/drivetrain.h"
#include "platform/physics/physics_world.h"

namespace orv {

struct CarInputs {
  float throttle = 0;   // 0..1
  float brake = 0;      // 0..1
  float handbrake = 0;  // 0..1
  float boost = 0;      // 0..1
  float steer = 0;      // -1 left .. 1 right
};

enum WheelIndex { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3 };

struct WheelState {
  // Visual pose of the wheel: relative to the car body (combine it with the
  // body's interpolated pose for rendering) and in the world after the last step.
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 worldPosition;
  Quaternion worldRotation;
  Vector3 hardpoint;          // body space, top of the travel
  float steerAngle = 0;       // degrees, positive to the right
  float spinAngle = 0;        // degrees 0..360, growing when rolling forwards
  float angularVelocity = 0;  // rad/s, forward positive
  float compression = 0;      // 0 fully extended .. 1 at the top of the travel
  float camber = 0;           // degrees
  float radius = 0.3f;
  float suspensionDistance = 0.2f;
  bool grounded = false;
  Vector3 contactPoint;  // world, valid while grounded
  Vector3 contactNormal;
  BodyId groundBody = kNoBody;
  float load = 0;          // N pressing the tyre on the ground
  float forwardSlip = 0;   // m/s the tread slides along the wheel (spin or lock)
  float sidewaysSlip = 0;  // m/s the tread slides across the wheel
  bool front = false;
  bool left = false;
};

class CarSimulation {
 public:
  // layer/mask are the chassis body's; the wheels' rays see the same layers
  // as the chassis collides with.
  CarSimulation(PhysicsWorld& world, const CarParams& params, const Pose& pose, int layer = 0,
                std::uint32_t collisionMask = kAllLayers, void* user = nullptr, int userId = 0);
  ~CarSimulation();
  CarSimulation(const CarSimulation&) = delete;
  CarSimulation& operator=(const CarSimulation&) = delete;

  BodyId body() const;
  PhysicsWorld& world() const;
  const CarParams& params() const;
  // A new behaviour preset: tyres, engine, gearbox, steering and suspension.
  // The chassis shape and centre of mass keep the ones given at construction.
  void SetParams(const CarParams& params);

  CarInputs inputs;
  bool useCounterSteering = true;

  Drivetrain& drivetrain();
  const Drivetrain& drivetrain() const;
  int currentGear() const;
  int direction() const;
  float engineRPM() const;
  float speed() const;         // km/h, always positive
  float forwardSpeed() const;  // m/s along the heading, negative backwards
  float driftAngle() const;    // radians, see above
  // True while the car is parked by the brake (see Step's hold regime).
  bool holding() const;

  const WheelState& wheel(int index) const;
  int groundedWheelCount() const;
  // Degrees for all four wheels.
  void SetCamber(float degrees);
  // Travel of the front or rear suspension; 0.01 or less becomes 0.05.
  void SetSuspensionDistance(bool front, float distance);
  void SetWheelRadius(int index, float radius);

  Pose pose() const;
  void SetPose(const Pose& pose);
  bool isKinematic() const;
  void SetKinematic(bool kinematic);
  // Moves the car to a pose at rest: velocities, wheel spin and drive zeroed,
  // and the car held still (allowed to settle on its springs) for holdSeconds.
  void Transport(const Pose& pose, float holdSeconds = 0.5f);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv
