/*
 * Steps a bare Drivetrain with hand-made inputs, without a car or world, and checks gears, engine
 * speed and wheel torque; a last test covers TyreCurve. An Input lists throttle, brake, car speed
 * and wheel speed, and the moving cases take the wheel speed from a radius of about 0.3 m. Update
 * carries state such as the gear and the NOS level from call to call, so each test starts with a
 * new Drivetrain and the order of its calls matters.
 */
#include "platform/physics/drivetrain.h"

#include <gtest/gtest.h>

#include "platform/physics/tyre_curve.h"

namespace orv {
namespace {

constexpr float kDt = 1.0f / 120.0f;

// Runs the drivetrain for `seconds` with the wheels turning at `wheelSpeed` rad/s.
Drivetrain::Output Hold(Drivetrain& d, float seconds, Drivetrain::Input in) {
  Drivetrain::Output out;
  for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) out = d.Update(in, kDt);
  return out;
}

TEST(Drivetrain, ShiftsUpAsTheCarSpeedsUpAndDownAsItSlows) {
  Drivetrain d;
  EXPECT_EQ(d.currentGear(), 1);
  int last = 1;
  // Adding 0.05 m/s per step of 1/120 s is an acceleration of 6 m/s². The gear may never drop on
  // the way up, which rules out hunting between two gears.
  for (float v = 0; v < 40; v += 0.05f) {
    d.Update({1, 0, v, v / 0.3f}, kDt);
    EXPECT_GE(d.currentGear(), last);
    last = d.currentGear();
    EXPECT_LE(d.engineRPM(), CarParams().redlineRpm + 200);
  }
  EXPECT_GE(last, 4);
  for (float v = 40; v > 2; v -= 0.05f) d.Update({0, 0, v, v / 0.3f}, kDt);
  EXPECT_EQ(d.currentGear(), 1);
}

TEST(Drivetrain, ClutchLetsTheEngineRevAtAStandstill) {
  Drivetrain d;
  auto out = d.Update({1, 0, 0, 0}, kDt);
  EXPECT_NEAR(d.engineRPM(), CarParams().launchRpm, 1.0f);
  EXPECT_GT(out.wheelTorque, 1000.0f);
  out = d.Update({0, 0, 0, 0}, kDt);
  EXPECT_NEAR(d.engineRPM(), CarParams().idleRpm, 1.0f);
  EXPECT_FLOAT_EQ(out.wheelTorque, 0.0f);
}

TEST(Drivetrain, AutomaticReversesOnTheBrakeAtAStandstill) {
  Drivetrain d;
  d.Update({0, 1, 5, 16}, kDt);
  EXPECT_EQ(d.direction(), 1);  // still rolling: just a brake
  // Near a standstill the pedals swap roles: the brake input gives negative torque and the brake
  // output is zero. The switch happens within one Update.
  auto out = d.Update({0, 1, 0.1f, 0.3f}, kDt);
  EXPECT_EQ(d.currentGear(), -1);
  EXPECT_EQ(d.direction(), -1);
  EXPECT_LT(out.wheelTorque, 0.0f);  // the brake pedal drives backwards
  EXPECT_FLOAT_EQ(out.brakePedal, 0.0f);
  out = d.Update({1, 0, -0.1f, -0.3f}, kDt);
  EXPECT_EQ(d.currentGear(), 1);
  EXPECT_GT(out.wheelTorque, 0.0f);
}

TEST(Drivetrain, SemiAutomaticKeepsTheChosenDirection) {
  struct Case {
    int control, gear, direction;
  };
  // Control 0 selects first gear, 1 neutral and 2 reverse.
  for (Case c : {Case{0, 1, 1}, Case{1, 0, 0}, Case{2, -1, -1}}) {
    SCOPED_TRACE(c.control);
    Drivetrain d;
    d.SetGearControl(c.control);
    EXPECT_TRUE(d.semiAutomaticGear);
    auto out = Hold(d, 1.0f, {0, 1, 0, 0});  // brake at a standstill
    EXPECT_EQ(d.currentGear(), c.gear);
    EXPECT_EQ(d.direction(), c.direction);
    EXPECT_FLOAT_EQ(out.brakePedal, 1.0f);
    out = Hold(d, 0.5f, {1, 0, 0, 0});
    EXPECT_EQ(d.currentGear(), c.gear);
    if (c.direction == 0)
      EXPECT_FLOAT_EQ(out.wheelTorque, 0.0f);
    else
      EXPECT_GT(out.wheelTorque * static_cast<float>(c.direction), 0.0f);
  }
}

TEST(Drivetrain, ShiftsStepThroughReverseNeutralAndForwardGears) {
  Drivetrain d;
  d.semiAutomaticGear = true;
  d.ShiftDown();
  EXPECT_EQ(d.currentGear(), 0);
  d.ShiftDown();
  // The gear is already -1 before this call, so it shows that reverse is the lower limit.
  d.ShiftDown();
  EXPECT_EQ(d.currentGear(), -1);
  // Ten shifts from -1 reach gear 9 at most, so the default gearbox must have no more than nine
  // gears for this check.
  for (int i = 0; i < 10; ++i) d.ShiftUp();
  EXPECT_EQ(d.currentGear(), d.gearCount());
  EXPECT_TRUE(d.shifting());
}

TEST(Drivetrain, EngineOffGivesNoTorque) {
  Drivetrain d;
  d.ToggleEngine();
  EXPECT_FALSE(d.engineRunning());
  auto out = Hold(d, 2.0f, {1, 0, 0, 0});
  EXPECT_FLOAT_EQ(out.wheelTorque, 0.0f);
  EXPECT_FLOAT_EQ(d.engineRPM(), 0.0f);
  d.SetEngineRunning(true);
  out = Hold(d, 0.5f, {1, 0, 0, 0});
  EXPECT_GT(out.wheelTorque, 0.0f);
}

TEST(Drivetrain, NosAddsTorqueUntilTheTankIsEmpty) {
  Drivetrain d;
  const Drivetrain::Input in{1, 0, 5, 5 / 0.3f};
  const float plain = d.Update(in, kDt).wheelTorque;
  d.useNOS = true;
  d.boostInput = 1;
  EXPECT_NEAR(d.Update(in, kDt).wheelTorque, plain * CarParams().nosTorqueFactor, plain * 0.01f);
  EXPECT_TRUE(d.boosting());
  // Holds the boost 0.1 s longer than the tank lasts. useNOS and boostInput stay on, so it is the
  // empty tank that ends the boost.
  Hold(d, CarParams().nosDuration + 0.1f, in);
  EXPECT_FLOAT_EQ(d.nosAmount, 0.0f);
  EXPECT_NEAR(d.Update(in, kDt).wheelTorque, plain, plain * 0.01f);
  EXPECT_FALSE(d.boosting());
}

TEST(Drivetrain, TorqueCurveFollowsItsPointsAndStaysFlatOutside) {
  Drivetrain d;
  // Binding to a member of the temporary CarParams keeps the whole object alive to the end of the
  // test.
  const auto& curve = CarParams().torqueCurve;
  EXPECT_FLOAT_EQ(d.TorqueShare(0), curve.front().y);
  EXPECT_FLOAT_EQ(d.TorqueShare(99999), curve.back().y);
  EXPECT_FLOAT_EQ(d.TorqueShare(curve[2].x), curve[2].y);
  const float mid = (curve[1].x + curve[2].x) * 0.5f;
  EXPECT_NEAR(d.TorqueShare(mid), (curve[1].y + curve[2].y) * 0.5f, 1e-4f);
}

TEST(TyreCurve, RisesToThePeakThenFallsToTheSlideValue) {
  TyreCurve c;
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(c.peakSlip), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(-c.peakSlip), 1.0f);
  // slideSlip is a multiple of peakSlip, so this is twice the slip where the curve goes flat.
  EXPECT_FLOAT_EQ(c.Evaluate(c.peakSlip * c.slideSlip * 2), c.slideGrip);
  float last = 0;
  for (float s = 0; s <= c.peakSlip; s += c.peakSlip / 20) {
    EXPECT_GE(c.Evaluate(s), last);
    last = c.Evaluate(s);
  }
  for (float s = c.peakSlip; s <= c.peakSlip * c.slideSlip; s += c.peakSlip / 20) {
    EXPECT_LE(c.Evaluate(s), last + 1e-6f);
    last = c.Evaluate(s);
  }
}

}  // namespace
}  // namespace orv
