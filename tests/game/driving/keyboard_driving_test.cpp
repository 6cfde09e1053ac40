// Driving by keys: the steering wind-in and its smaller lock at speed, and
// Down backing the car up from a standstill in a gearbox that waits for a
// choice of direction.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/key_steering.h"
#include "driving_fixture.h"

namespace orv::testing {
namespace {

constexpr float kFrame = 1.0f / 60;

// Seconds a held value takes to reach `target` from where the wheel stands.
float SecondsTo(KeySteering& s, float keys, float speed, float target) {
  float t = 0;
  while (std::fabs(s.value() - target) > 1e-5f && t < 5) {
    s.Step(keys, speed, kFrame);
    t += kFrame;
  }
  return t;
}

TEST(KeySteering, AHeldKeyWindsInOverAShortTimeToLessLockAtSpeed) {
  struct Case {
    float speedKmh, lock;
  } cases[] = {{0, 1},      {20, 1},     {-20, 1},  // reversing counts by its speed
               {70, 0.675f}, {120, 0.35f}, {250, 0.35f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speedKmh);
    EXPECT_NEAR(KeySteering::LockAt(c.speedKmh), c.lock, 1e-4);
    KeySteering s;
    // One frame in, the wheel has only begun to turn.
    s.Step(1, c.speedKmh, kFrame);
    EXPECT_GT(s.value(), 0);
    EXPECT_LT(s.value(), 0.1f);
    s.Reset();
    const float in = SecondsTo(s, 1, c.speedKmh, c.lock);
    EXPECT_NEAR(in, KeySteering::kSecondsToFullLock * c.lock, kFrame);
    // Held on, it stays at the lock the speed allows.
    s.Step(1, c.speedKmh, 1);
    EXPECT_FLOAT_EQ(s.value(), c.lock);
    // Let go, it comes back to the centre quicker than it went out.
    const float back = SecondsTo(s, 0, c.speedKmh, 0);
    EXPECT_NEAR(back, KeySteering::kSecondsToCentre * c.lock, kFrame);
    EXPECT_LT(back, in);
  }
  // The other key swings straight over: centring rate to the middle, then winding out.
  KeySteering s;
  SecondsTo(s, -1, 0, -1);
  const float across = SecondsTo(s, 1, 0, 1);
  EXPECT_NEAR(across, KeySteering::kSecondsToCentre + KeySteering::kSecondsToFullLock, 2 * kFrame);
  // Picking up speed with the key held takes lock off.
  s.Step(1, 120, 1);
  EXPECT_FLOAT_EQ(s.value(), 0.35f);
}

TEST_F(DrivingTest, TheCarSteersByKeysThroughTheWindIn) {
  SpawnCar();
  Build();
  Input::KeyDown(KeyCode::Left);
  Frames(6);
  EXPECT_LT(car->driver.steer, -0.2f);
  EXPECT_GT(car->driver.steer, -0.5f);
  Frames(20);
  EXPECT_FLOAT_EQ(car->driver.steer, -1);
  EXPECT_FLOAT_EQ(car->steerInput, -1);
  Input::KeyUp(KeyCode::Left);
  Frames(20);
  EXPECT_FLOAT_EQ(car->driver.steer, 0);
}

TEST_F(DrivingTest, DownBacksUpFromAStandstillAndUpDrivesOnAgain) {
  SpawnCar();
  Build();
  Seconds(0.5);  // the gear selector makes the gearbox semi-automatic
  ASSERT_TRUE(car->semiAutomaticGear);
  CarSettings::instance().mobileControllerEnabled = false;

  // Moving forward, Down is the brake: the car stops, still in a forward gear...
  Input::KeyDown(KeyCode::Up);
  Seconds(1.5);
  Input::KeyUp(KeyCode::Up);
  const float ahead = car->transform().position().z;
  ASSERT_GT(ahead, 1);
  Input::KeyDown(KeyCode::Down);
  Frames(3);
  EXPECT_GE(car->currentGear, 0);
  EXPECT_FLOAT_EQ(car->brakeInput, 1);
  EXPECT_FLOAT_EQ(car->throttleInput, 0);
  // ...and once it stands, Down selects reverse and backs it up.
  Seconds(4);
  EXPECT_EQ(car->currentGear, -1);
  EXPECT_FLOAT_EQ(car->throttleInput, 1);
  EXPECT_LT(car->transform().position().z, ahead - 1);
  Input::KeyUp(KeyCode::Down);

  // Backing up, Up is the brake, then at a standstill it drives forward again.
  const float behind = car->transform().position().z;
  Input::KeyDown(KeyCode::Up);
  Frames(3);
  EXPECT_EQ(car->currentGear, -1);
  EXPECT_FLOAT_EQ(car->brakeInput, 1);
  Seconds(4);
  EXPECT_GE(car->currentGear, 1);
  EXPECT_GT(car->transform().position().z, behind + 1);
  Input::KeyUp(KeyCode::Up);
}

}  // namespace
}  // namespace orv::testing
