/*
 * Drives a simulated car on the CarTrack test ground and checks its motion against physical
 * bounds. A test usually builds a track, adds a car that has settled for a second, sets car.inputs
 * in a callback that runs before each step, and then reads poses, speeds and wheel states. A brace
 * list of inputs starts with throttle, brake and handbrake and ends with steer. The track owns
 * both car and world, so the car references must not outlive it.
 */
#include "platform/physics/car_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/car_track.h"

namespace orv::test {
namespace {

float LinearSpeed(const CarSimulation& car) {
  return car.world().GetLinearVelocity(car.body()).magnitude();
}

float AngularSpeed(const CarSimulation& car) {
  return car.world().GetAngularVelocity(car.body()).magnitude();
}

// Returns after 30 s even if `kmh` isn't reached, so callers rely on their own checks to notice a
// slow car. It reads t.car, which must exist before the call.
void DriveTo(CarTrack& t, float kmh) {
  t.RunUntil(
      30, [&] { return t.car->speed() >= kmh; },
      [&](float) {
        t.car->inputs = {1, 0, 0, 0, 0};
      });
}

TEST(CarSimulation, FullThrottleReachesAHundredInEightToTwelveSeconds) {
  for (bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "mesh floor" : "box floor");
    CarTrack t(mesh);
    CarSimulation& car = t.AddCar();
    // -1 marks 100 km/h as not reached; if it stays, the lower bound of 8 s fails. Times count
    // from zero because AddCar resets the clock.
    float at100 = -1, at10 = 0;
    t.Run(12.0f, [&](float time) {
      car.inputs.throttle = 1;
      if (at100 < 0 && car.speed() >= 100) at100 = time;
      if (time < 10.0f) at10 = car.speed();
      // Uprightness is the cosine of the tilt, so 0.99 allows about 8 degrees.
      EXPECT_GT(Uprightness(car), 0.99f);
    });
    EXPECT_GE(at100, 8.0f);
    EXPECT_LE(at100, 12.0f);
    EXPECT_GE(at10, 80.0f);
    EXPECT_LE(at10, 140.0f);
    EXPECT_GE(car.currentGear(), 3);
    EXPECT_NEAR(car.pose().position.x, 0.0f, 0.5f);  // runs straight
  }
}

TEST(CarSimulation, FullBrakingStopsStraightWithoutFlipping) {
  CarTrack t;
  CarSimulation& car = t.AddCar();
  // Selects the semi-automatic forward gear. In automatic mode a brake held at a standstill would
  // select reverse and drive the car backwards.
  car.drivetrain().SetGearControl(0);
  DriveTo(t, 100);
  const float z0 = car.pose().position.z;
  float lowest = 1;
  const float took = t.RunUntil(
      10, [&] { return car.speed() < 0.1f; },
      [&](float) {
        car.inputs = {0, 1, 0, 0, 0};
        lowest = std::min(lowest, Uprightness(car));
      });
  // 100 km/h is 27.8 m/s, so stopping within 60 m needs a mean braking of about 6.4 m/s².
  EXPECT_LT(took, 4.5f);
  EXPECT_LT(car.pose().position.z - z0, 60.0f);
  EXPECT_GT(lowest, 0.97f);
  EXPECT_NEAR(car.pose().position.x, 0.0f, 0.5f);
}

TEST(CarSimulation, TurnsATightCircleAtParkingSpeed) {
  CarTrack t;
  CarSimulation& car = t.AddCar();
  Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
  t.Run(45.0f, [&](float time) {
    car.inputs.steer = 1;
    car.inputs.throttle = car.speed() < 5 ? 0.3f : 0.0f;
    // The first 5 s are left out so that the start from a straight heading doesn't widen the box
    // around the circle.
    if (time < 5) return;
    Vector3 p = car.pose().position;
    lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
  });
  // Both extents of a circle equal its diameter, so a quarter of their sum is the radius: 11 m
  // each way gives 22 * 0.25 = 5.5 m.
  const float radius = ((hi.x - lo.x) + (hi.z - lo.z)) * 0.25f;
  EXPECT_GT(radius, 4.5f);
  EXPECT_LT(radius, 6.5f);
  EXPECT_NEAR(hi.x - lo.x, hi.z - lo.z, 0.5f);  // a circle, not a spiral
}

TEST(CarSimulation, HandbrakeTurnSlidesWithTheDriftSignOfItsSide) {
  // Steering left swings the tail out to the right: the car moves towards its right.
  struct Case {
    float steer;
    float sign;
  };
  for (Case c : {Case{-1, 1}, Case{1, -1}}) {
    SCOPED_TRACE(c.steer);
    CarTrack t;
    CarSimulation& car = t.AddCar();
    car.useCounterSteering = false;
    DriveTo(t, 50);
    float peak = 0;
    t.Run(1.0f, [&](float) {
      car.inputs = {0, 0, 1, 0, c.steer};
      // Multiplying by the expected sign makes a slide to the wrong side negative, which leaves
      // peak at 0 and fails the check below.
      peak = std::max(peak, car.driftAngle() * c.sign);
    });
    EXPECT_GT(peak, 0.18f);
    EXPECT_GT(Uprightness(car), 0.95f);
    EXPECT_EQ(car.wheel(kRearLeft).angularVelocity, 0.0f);  // locked
    EXPECT_GT(std::fabs(car.wheel(kRearLeft).sidewaysSlip), 1.0f);
  }
}

TEST(CarSimulation, CounterSteerHoldsADrift) {
  CarTrack t;
  CarSimulation& car = t.AddCar({}, 2);
  DriveTo(t, 50);
  // The handbrake with full left steer starts the slide; the next run has to keep it going on full
  // throttle with a little left steer.
  t.Run(1.0f, [&](float) { car.inputs = {0, 0, 1, 0, -1}; });
  float held = 0;
  t.Run(3.0f, [&](float) {
    car.inputs = {1, 0, 0, 0, -0.2f};
    const float a = std::fabs(car.driftAngle());
    // Adds up the steps inside the drift window, not necessarily in one stretch; the bound of 1.5
    // s needs about half of the 360 steps. The upper limit keeps a spin from counting as a drift.
    if (a > 0.15f && a < 1.2f) held += CarTrack::kStep;
  });
  EXPECT_GT(held, 1.5f);
  EXPECT_GT(car.speed(), 20.0f);
  EXPECT_GT(Uprightness(car), 0.95f);
}

TEST(CarSimulation, ComesToRestOnFlatGroundWithoutCreeping) {
  for (bool brakeHeld : {false, true}) {
    SCOPED_TRACE(brakeHeld ? "brake held" : "released");
    CarTrack t;
    CarSimulation& car = t.AddCar();
    car.drivetrain().SetGearControl(0);
    DriveTo(t, 30);
    t.RunUntil(
        10, [&] { return car.speed() < 0.2f; },
        [&](float) {
          car.inputs = {0, 1, 0, 0, 0};
        });
    const float brake = brakeHeld ? 1.0f : 0.0f;
    // RunUntil returns at least the limit when the condition never holds, so a result below 2 s
    // proves that the car settled.
    const float settle = t.RunUntil(
        2.0f, [&] { return LinearSpeed(car) < 0.01f; },
        [&](float) {
          car.inputs = {0, brake, 0, 0, 0};
        });
    EXPECT_LT(settle, 2.0f);
    const Vector3 parked = car.pose().position;
    float worst = 0;
    t.Run(3.0f, [&](float) {
      car.inputs = {0, brake, 0, 0, 0};
      worst = std::max(worst, LinearSpeed(car));
    });
    EXPECT_LT(worst, 0.01f);
    EXPECT_LT(AngularSpeed(car), 0.01f);
    EXPECT_LT(Vector3::Distance(car.pose().position, parked), 0.01f);
  }
}

TEST(CarSimulation, HeldBrakeParksTheCarOnASlope) {
  struct Case {
    const char* name;
    float brake, handbrake;
    bool semiAutomatic;
    bool stays;
  };
  // The brake case needs semi-automatic mode, since an automatic box would turn the held brake
  // into reverse drive. The last case proves the slope steep enough to move a free car.
  const Case cases[] = {{"brake", 1, 0, true, true},
                        {"handbrake", 0, 1, false, true},
                        {"no brake", 0, 0, true, false}};
  const float slope = 8.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarTrack t;
    const Quaternion tilt = Quaternion::AngleAxis(-slope, Vector3::right());  // rises towards +z
    t.AddBox({0, 0, 0}, {20, 0.5f, 40}, tilt);
    // Rotating the box's half height gives the centre of its tilted top face, where the car is
    // placed parallel to the surface.
    const Vector3 top = tilt * Vector3{0, 0.5f, 0};
    // Built directly, since AddCar would run the world for a second before the gear mode and
    // brakes are set.
    t.car = std::make_unique<CarSimulation>(t.world, t.presets.Get(0), Pose{top, tilt});
    CarSimulation& car = *t.car;
    if (c.semiAutomatic) car.drivetrain().SetGearControl(0);
    car.inputs = {0, c.brake, c.handbrake, 0, 0};
    t.Run(2.0f);
    const Vector3 parked = car.pose().position;
    t.Run(3.0f);
    const float moved = Vector3::Distance(car.pose().position, parked);
    if (c.stays) {
      EXPECT_LT(moved, 0.01f);
      EXPECT_LT(LinearSpeed(car), 0.01f);
      EXPECT_TRUE(car.holding());
    } else {
      EXPECT_GT(moved, 1.0f);  // it would roll away without the hold
    }
  }
}

TEST(CarSimulation, DoesNotPassThroughAThinBarrierAtTopSpeed) {
  CarTrack t;
  t.AddBox({0, 1.5f, 30}, {10, 1.5f, 0.03f});
  CarSimulation& car = t.AddCar();
  // At 45 m/s the car covers 0.375 m per step, over six times the barrier's 0.06 m thickness, so
  // checking for overlap at step ends alone could miss it.
  car.world().SetLinearVelocity(car.body(), {0, 0, 45});  // beyond the car's top speed
  float furthest = 0;
  t.Run(2.0f, [&](float) {
    car.inputs = {1, 0, 0, 0, 0};
    // Follows a point 2.05 m ahead of the car's origin. The barrier's far face is at z = 30.03,
    // which leaves 7 cm of tolerance.
    furthest = std::max(furthest, car.pose().position.z + 2.05f);
  });
  EXPECT_LT(furthest, 30.1f);
}

TEST(CarSimulation, DrivesOverKerbsAndUpRamps) {
  {
    SCOPED_TRACE("kerb");
    CarTrack t;
    t.AddBox({0, 0.06f, 12}, {10, 0.06f, 0.15f});  // a 12 cm kerb
    CarSimulation& car = t.AddCar();
    t.Run(8.0f, [&](float) { car.inputs = {car.speed() < 20 ? 0.5f : 0.0f, 0, 0, 0, 0}; });
    EXPECT_GT(car.pose().position.z, 20.0f);
    EXPECT_GT(Uprightness(car), 0.99f);
    EXPECT_EQ(car.groundedWheelCount(), 4);
  }
  {
    SCOPED_TRACE("ramp");
    CarTrack t;
    const float angle = 10.0f, length = 10.0f;
    const Quaternion tilt = Quaternion::AngleAxis(-angle, Vector3::right());
    const float rise = length * std::sin(angle * Mathf::Deg2Rad);
    const float run = length * std::cos(angle * Mathf::Deg2Rad);
    // The middle of the sloped surface is lowered by half the box thickness along the tilted
    // normal, so the top face starts at ground level at z = 10 and ends 1.74 m high at z = 19.85.
    t.AddBox(Vector3{0, rise * 0.5f, 10 + run * 0.5f} + tilt * Vector3{0, -0.5f, 0},
             {3, 0.5f, length * 0.5f}, tilt);
    // The platform's top is level with the ramp's end, so the wheels meet no step.
    t.AddBox({0, rise - 0.5f, 10 + run + 50}, {3, 0.5f, 50});
    CarSimulation& car = t.AddCar();
    t.Run(10.0f, [&](float) { car.inputs = {car.speed() < 25 ? 0.6f : 0.0f, 0, 0, 0, 0}; });
    EXPECT_GT(car.pose().position.z, 10 + run + 2);
    EXPECT_NEAR(car.pose().position.y, rise, 0.1f);
    EXPECT_GT(Uprightness(car), 0.99f);
  }
}

TEST(CarSimulation, TransportZeroesVelocitiesAndHoldsTheCarStill) {
  CarTrack t;
  CarSimulation& car = t.AddCar();
  t.Run(1.0f, [&](float) { car.inputs = {1, 0, 0, 0, 0.5f}; });
  // Clears the throttle and steer, which would otherwise drive the car off its target during the
  // run below.
  car.inputs = {};
  const Pose target{{50, 0, -20}, Quaternion::AngleAxis(90, Vector3::up())};
  car.Transport(target);
  EXPECT_EQ(car.world().GetLinearVelocity(car.body()).magnitude(), 0.0f);
  EXPECT_EQ(AngularSpeed(car), 0.0f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(car.wheel(i).angularVelocity, 0.0f);
  EXPECT_EQ(car.currentGear(), 1);
  t.Run(2.0f);
  EXPECT_LT(Vector3::Distance(car.pose().position, target.position), 0.05f);
  EXPECT_LT(LinearSpeed(car), 0.01f);
  EXPECT_GT(Vector3::Dot(car.pose().rotation * Vector3::forward(), Vector3::right()), 0.99f);
}

TEST(CarSimulation, CamberAndSuspensionDistanceReachTheWheels) {
  struct Case {
    float asked, expected;
  };
  // Requests of 0 and 0.01 end at 0.05, while 0.02 is accepted as it is: a distance that is too
  // small is replaced by a default, not raised to the nearest allowed value.
  for (Case c : {Case{0.0f, 0.05f}, Case{0.01f, 0.05f}, Case{0.02f, 0.02f}, Case{0.3f, 0.3f}}) {
    SCOPED_TRACE(c.asked);
    CarTrack t;
    CarSimulation& car = t.AddCar();
    car.SetSuspensionDistance(true, c.asked);
    EXPECT_FLOAT_EQ(car.wheel(kFrontLeft).suspensionDistance, c.expected);
    EXPECT_FLOAT_EQ(car.wheel(kFrontRight).suspensionDistance, c.expected);
    EXPECT_FLOAT_EQ(car.wheel(kRearLeft).suspensionDistance, 0.2f);
    t.Run(2.0f);
    // Settled at the same share of the travel: the wheel hangs by half of it.
    const WheelState& w = car.wheel(kFrontLeft);
    EXPECT_NEAR(w.hardpoint.y - w.localPosition.y, c.expected * 0.5f, 0.01f);
  }
  CarTrack t;
  CarSimulation& car = t.AddCar();
  car.SetCamber(-4);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(car.wheel(i).camber, -4);
  // Negative camber leans the tops of the wheels towards the car.
  const Vector3 leftTop = car.wheel(kFrontLeft).localRotation * Vector3::up();
  const Vector3 rightTop = car.wheel(kFrontRight).localRotation * Vector3::up();
  // The left wheel sits at negative x, so leaning in gives a positive x here; sin(4°) is about
  // 0.07, just above the bound.
  EXPECT_GT(leftTop.x, 0.05f);
  EXPECT_LT(rightTop.x, -0.05f);
  t.Run(1.0f, [&](float) { car.inputs = {1, 0, 0, 0, 0}; });
  EXPECT_GT(Uprightness(car), 0.99f);
  EXPECT_NEAR(car.pose().position.x, 0.0f, 0.3f);
}

TEST(CarSimulation, WheelsReportPoseSteerAndSpin) {
  CarTrack t;
  CarSimulation& car = t.AddCar();
  EXPECT_EQ(car.groundedWheelCount(), 4);
  EXPECT_NEAR(car.wheel(kFrontLeft).compression, 0.5f, 0.02f);
  EXPECT_NEAR(car.wheel(kFrontLeft).contactPoint.y, 0.0f, 1e-3f);
  EXPECT_NEAR(car.wheel(kFrontLeft).worldPosition.y, car.wheel(kFrontLeft).radius, 0.01f);
  // A 1050 kg car at rest puts about 2575 N on each wheel if its weight is spread evenly.
  EXPECT_GT(car.wheel(kFrontLeft).load, 2000.0f);
  t.Run(1.0f, [&](float) { car.inputs = {0.5f, 0, 0, 0, 1}; });
  EXPECT_GT(car.wheel(kFrontLeft).steerAngle, 10.0f);
  EXPECT_EQ(car.wheel(kRearLeft).steerAngle, 0.0f);
  EXPECT_GT(car.wheel(kRearRight).angularVelocity, 1.0f);
  EXPECT_GT(car.engineRPM(), 800.0f);
  EXPECT_EQ(car.direction(), 1);
}

TEST(CarSimulation, StuntResetPrimitivesRightAnUpsideDownCar) {
  CarTrack t;
  t.car = std::make_unique<CarSimulation>(
      t.world, t.presets.Get(0), Pose{{0, 2, 0}, Quaternion::AngleAxis(180, Vector3::forward())});
  CarSimulation& car = *t.car;
  t.Run(3.0f);
  ASSERT_LT(Uprightness(car), -0.9f);
  EXPECT_EQ(car.groundedWheelCount(), 0);
  EXPECT_LT(car.speed(), 5.0f);

  car.SetKinematic(true);
  EXPECT_TRUE(car.isKinematic());
  const Vector3 p = car.pose().position;
  // Keeps the heading and drops roll and pitch.
  const Quaternion level =
      Quaternion::AngleAxis(car.pose().rotation.eulerAngles().y, Vector3::up());
  // The car is moved while kinematic so that it hangs at the new pose; it drops the 3 m once it is
  // dynamic again.
  car.SetPose({p + Vector3{0, 3, 0}, level});
  t.Run(0.1f);
  EXPECT_NEAR(car.pose().position.y, p.y + 3, 1e-4f);  // held while kinematic
  car.SetKinematic(false);
  t.Run(3.0f);
  EXPECT_GT(Uprightness(car), 0.99f);
  EXPECT_EQ(car.groundedWheelCount(), 4);
  EXPECT_LT(LinearSpeed(car), 0.05f);
}

}  // namespace
}  // namespace orv::test
