// The on-screen steering wheel turned by a finger dragged around it.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/hold_button.h"
#include "driving/ui_steering_wheel_controller.h"
#include "driving_fixture.h"

namespace orv::testing {
namespace {

constexpr const char* kWheel = "DrivingControls/Controls/SteeringWheel";

class WheelTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    SpawnCar();
    Build(0);
    wheel = At(kWheel)->GetComponent<UISteeringWheelController>();
    centre = CentreOf(kWheel);
  }
  // A point `radius` pixels from the centre, `degrees` clockwise from up.
  Vector2 Around(float degrees, float radius = 100) const {
    const float r = degrees * Mathf::Deg2Rad;
    return centre + Vector2{std::sin(r), std::cos(r)} * radius;
  }
  // Puts a finger on the wheel's top and drags it clockwise by the given
  // stops (degrees from up), one frame each.
  void Turn(std::initializer_list<float> stops, float radius = 100) {
    Input::PointerDown(1, Around(0, radius));
    Frames(1);
    for (float s : stops) {
      Input::PointerMove(1, Around(s, radius));
      Frames(1);
    }
  }
  UISteeringWheelController* wheel = nullptr;
  Vector2 centre;
};

TEST_F(WheelTest, DraggingTurnsTheWheelAndItsShareSteersTheCar) {
  Turn({90, 135});
  EXPECT_NEAR(wheel->wheelAngle(), 135, 0.01);
  EXPECT_FLOAT_EQ(wheel->input, 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(car->driver.steer, 0.5f);
  EXPECT_FLOAT_EQ(car->steerInput, 0.5f);
  // The picture turns clockwise with it.
  EXPECT_NEAR(wheel->transform().localEulerAngles().z, 360 - 135, 0.05);
  // Back the other way past the top: full left is the negative limit.
  for (float s : {90.0f, 1.0f, -1.0f, -90.0f, -179.0f, -181.0f, -270.0f, -300.0f}) {
    Input::PointerMove(1, Around(s));
    Frames(1);
  }
  EXPECT_FLOAT_EQ(wheel->wheelAngle(), -270);
  EXPECT_FLOAT_EQ(wheel->input, -1);
}

TEST_F(WheelTest, TheWheelStopsAtItsLargestAngleAndSpringsBackInTime) {
  Turn({90, 179, 181, 270, 315, 350});
  EXPECT_FLOAT_EQ(wheel->wheelAngle(), 270);
  EXPECT_FLOAT_EQ(wheel->input, 1);
  // 270 degrees at 200 degrees a second: 1.35 s. The release frame already
  // counts one step.
  const double dt = 0.05;
  Input::PointerUp(1);
  Engine::RunFrame(dt);
  EXPECT_FALSE(wheel->pressed());
  for (int i = 1; i < 26; ++i) Engine::RunFrame(dt);
  EXPECT_GT(wheel->wheelAngle(), 0);
  Engine::RunFrame(dt);
  EXPECT_FLOAT_EQ(wheel->wheelAngle(), 0);
  EXPECT_FLOAT_EQ(wheel->input, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(car->driver.steer, 0);
}

TEST_F(WheelTest, TouchesNearTheCentreDoNotTurnIt) {
  // Around the centre at 15 px: every direction, no turn.
  Turn({90, 180, 270}, 15);
  EXPECT_FLOAT_EQ(wheel->wheelAngle(), 0);
  Input::PointerUp(1);
  Frames(1);
  // Just outside the dead circle it turns.
  Turn({90}, 30);
  EXPECT_NEAR(wheel->wheelAngle(), 90, 0.01);
}

TEST_F(WheelTest, HidingTheWheelReleasesIt) {
  Turn({90});
  ASSERT_GT(wheel->input, 0);
  At(kWheel)->SetActive(false);
  EXPECT_FALSE(wheel->pressed());
  EXPECT_FLOAT_EQ(wheel->input, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(car->driver.steer, 0);
}

TEST_F(WheelTest, AnArrowAgainstTheWheelAtFullRightSteersStraight) {
  Turn({90, 179, 181, 270, 315, 350});
  // Hidden by the wheel layout; shown here by hand.
  At("DrivingControls")->FindChild("Controls/Left")->SetActive(true);
  Press("DrivingControls/Controls/Left", 2);
  Frames(2);
  EXPECT_FLOAT_EQ(car->driver.steer, 0);
}

TEST(SteeringWheelRounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double share;
    float rounded;
  } cases[] = {{0.005, 0.00f}, {0.015, 0.02f},  {0.025, 0.02f}, {-0.015, -0.02f},
               {0.5, 0.5f},    {0.0149, 0.01f}, {0.9951, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    EXPECT_FLOAT_EQ(UISteeringWheelController::RoundInput(c.share), c.rounded);
  }
}

}  // namespace
}  // namespace orv::testing
