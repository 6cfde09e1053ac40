// The pedals, arrows, tilt and keyboard feeding the car's input record, the
// layouts of the three control types and the stored control choice.
#include "driving/mobile_buttons.h"

#include <gtest/gtest.h>

#include "driving/control_settings.h"
#include "driving/mobile_multi_control.h"
#include "driving_fixture.h"
#include "platform/core/debug.h"
#include "support/held_car_input.h"

namespace orv::testing {
namespace {

constexpr const char* kControls = "DrivingControls/Controls/";

std::string Control(const char* name) { return std::string(kControls) + name; }

TEST(ControlSettings, StoredChoiceMapsToTheCarPackagesControlType) {
  struct Case {
    int stored;
    MobileControllerType type;
  } cases[] = {{0, MobileControllerType::SteeringWheel},
               {1, MobileControllerType::TouchScreen},
               {2, MobileControllerType::Tilt},
               {5, MobileControllerType::SteeringWheel},
               {-1, MobileControllerType::SteeringWheel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ControlSettings::FromStored(c.stored), c.type);
  }
  for (int stored : {0, 1, 2})
    EXPECT_EQ(ControlSettings::ToStored(ControlSettings::FromStored(stored)), stored);
}

TEST_F(DrivingTest, NoStoredChoiceMeansArrowButtonsAndTheStoredOneIsApplied) {
  CarSettings::instance().mobileControllerType = MobileControllerType::Tilt;
  ControlSettings::ApplyStored();
  EXPECT_EQ(CarSettings::instance().mobileControllerType, MobileControllerType::TouchScreen);
  EXPECT_TRUE(CarSettings::instance().mobileControllerEnabled);
  PlayerPrefs::SetInt("control", 0);
  ControlSettings::ApplyStored();
  EXPECT_EQ(CarSettings::instance().mobileControllerType, MobileControllerType::SteeringWheel);
}

TEST_F(DrivingTest, HoldingAControlFeedsItsInputAndLettingGoClearsIt) {
  SpawnCar();
  Build();
  struct Case {
    const char* control;
    float throttle, brake, steer, handbrake;
  } cases[] = {{"Gas", 1, 0, 0, 0},
               {"Brake", 0, 1, 0, 0},
               {"Handbrake", 0, 0, 0, 1},
               {"Left", 0, 0, -1, 0},
               {"Right", 0, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Press(Control(c.control), 1);
    Frames(2);
    const VehicleInputs& r = car->driver;
    EXPECT_FLOAT_EQ(r.throttle, c.throttle);
    EXPECT_FLOAT_EQ(r.brake, c.brake);
    EXPECT_FLOAT_EQ(r.steer, c.steer);
    EXPECT_FLOAT_EQ(r.handbrake, c.handbrake);
    // The car drives on what the controls wrote.
    EXPECT_FLOAT_EQ(car->throttleInput, c.throttle);
    EXPECT_FLOAT_EQ(car->steerInput, c.steer);
    Lift(1);
    Frames(2);
    EXPECT_FLOAT_EQ(r.throttle, 0);
    EXPECT_FLOAT_EQ(r.brake, 0);
    EXPECT_FLOAT_EQ(r.steer, 0);
    EXPECT_FLOAT_EQ(r.handbrake, 0);
    EXPECT_FLOAT_EQ(car->throttleInput, 0);
  }
}

TEST_F(DrivingTest, HoldingTheGasDrivesTheCarAway) {
  SpawnCar();
  Build();
  Press(Control("Gas"), 1);
  Seconds(3);
  EXPECT_GT(car->speed, 15);
  EXPECT_GT(car->transform().position().z, 3);
}

TEST_F(DrivingTest, KeysPadAndScriptsAllWriteTheOneRecordOfThePlayersCar) {
  SpawnCar();
  Build();
  test::HeldCarInput script;
  struct Case {
    const char* name;
    bool screen, online, scripted;
    KeyCode key;
    float throttle, brake;  // what the car drives on
  } cases[] = {{"keys without the screen controls", false, false, false, KeyCode::W, 1, 0},
               {"keys with them", true, false, false, KeyCode::S, 0, 1},
               {"a script over the keys", false, false, true, KeyCode::W, 0.5f, 0},
               {"a set not in charge writes nothing", false, true, false, KeyCode::W, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarSettings::instance().mobileControllerEnabled = c.screen;
    CarSettings::instance().onlineControllerEnabled = c.online;
    car->driver = {};
    if (c.scripted) script.Hold({0.5f, 0, 0, 0, 0});
    Input::KeyDown(c.key);
    Frames(3);
    EXPECT_FLOAT_EQ(car->throttleInput, c.throttle);
    EXPECT_FLOAT_EQ(car->brakeInput, c.brake);
    Input::KeyUp(c.key);
    script.Release();
    Frames(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 0);
  }
  // The pad's triggers go through the same key map.
  CarSettings::instance().onlineControllerEnabled = false;
  Input::SetGamepadConnected(true);
  Input::SetGamepadAxis(GamepadAxis::TriggerLeft, 0.4f);
  Frames(2);
  EXPECT_FLOAT_EQ(car->driver.brake, 0.4f);
  EXPECT_FLOAT_EQ(car->brakeInput, 0.4f);
}

TEST_F(DrivingTest, FingersOnSeveralControlsAndKeysCombine) {
  SpawnCar();
  Build();
  const VehicleInputs& r = car->driver;
  // Gas with one thumb, both arrows with the other hand: no steering.
  Press(Control("Gas"), 1);
  Press(Control("Left"), 2);
  Press(Control("Right"), 3);
  Frames(2);
  EXPECT_FLOAT_EQ(r.throttle, 1);
  EXPECT_FLOAT_EQ(r.steer, 0);
  Lift(3);
  Frames(2);
  EXPECT_FLOAT_EQ(r.steer, -1);
  // The right arrow key, once wound in, cancels the left button; the brake
  // key brakes while the gas is held on screen.
  Input::KeyDown(KeyCode::Right);
  Input::KeyDown(KeyCode::S);
  Frames(30);
  EXPECT_FLOAT_EQ(r.steer, 0);
  EXPECT_FLOAT_EQ(r.throttle, 1);
  EXPECT_FLOAT_EQ(r.brake, 1);
  Lift(1);
  Lift(2);
  Input::KeyUp(KeyCode::S);
  Frames(2);
  EXPECT_FLOAT_EQ(r.throttle, 0);
  EXPECT_FLOAT_EQ(r.brake, 0);
  EXPECT_FLOAT_EQ(r.steer, 1);
  Input::KeyUp(KeyCode::Right);
  // The keyboard and a pad alone drive through the same record.
  Input::KeyDown(KeyCode::W);
  Input::KeyDown(KeyCode::Space);
  Input::SetGamepadConnected(true);
  Input::SetGamepadAxis(GamepadAxis::LeftX, -0.6f);
  Frames(20);  // the arrow key's lock has wound out again
  EXPECT_FLOAT_EQ(r.throttle, 1);
  EXPECT_FLOAT_EQ(r.handbrake, 1);
  EXPECT_FLOAT_EQ(r.steer, -0.6f);
  EXPECT_FLOAT_EQ(car->steerInput, -0.6f);
  EXPECT_FLOAT_EQ(car->handbrakeInput, 1);
}

TEST_F(DrivingTest, EachControlTypeShowsItsLayout) {
  struct Case {
    const char* name;
    int stored;
    bool arrows, wheel, tilt;
    Vector2 brakeCorner, brakePosition;
  } cases[] = {{"arrows", 1, true, false, false, {1, 0}, {-122, 0}},
               {"tilt", 2, false, false, true, {0, 0}, {0, 0}},
               {"wheel", 0, false, true, false, {1, 0}, {-122, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    ASSERT_TRUE(PhysicsSystem::ResetWorld());
    SceneManager::CreateEmptyScene("Test");
    SpawnCar();
    Build(c.stored);
    EXPECT_TRUE(Shown(Control("Gas")));
    EXPECT_TRUE(Shown(Control("Brake")));
    EXPECT_TRUE(Shown(Control("Handbrake")));
    EXPECT_FALSE(Shown(Control("NOS")));  // the stock car has no NOS
    EXPECT_EQ(Shown(Control("Left")), c.arrows);
    EXPECT_EQ(Shown(Control("Right")), c.arrows);
    EXPECT_EQ(Shown(Control("SteeringWheel")), c.wheel);
    EXPECT_EQ(set->tiltSensorOn(), c.tilt);
    auto* brake = At(Control("Brake"))->GetComponent<RectTransform>();
    EXPECT_EQ(brake->anchorMin, c.brakeCorner);
    EXPECT_EQ(brake->anchorMax, c.brakeCorner);
    EXPECT_EQ(brake->pivot, c.brakeCorner);
    EXPECT_EQ(brake->anchoredPosition, c.brakePosition);
  }
}

TEST_F(DrivingTest, MobileControlOffHidesTheControlsAndNosShowsForANosCar) {
  SpawnCar();
  Build();
  CarSettings::instance().mobileControllerEnabled = false;
  set->CheckController();
  for (const char* name : {"Gas", "Brake", "Left", "Right", "Handbrake", "NOS", "SteeringWheel"})
    EXPECT_FALSE(Shown(Control(name))) << name;
  EXPECT_FALSE(Shown("DrivingControls/Gear"));
  // A new player car is taken as it comes, and its NOS decides the button.
  CarSettings::instance().mobileControllerEnabled = true;
  CarController* first = car;
  SpawnCar({8, 0.5f, 0});
  car->useNOS = true;
  first->useNOS = false;
  CarSceneManager::SetActivePlayerVehicle(nullptr);
  CarSceneManager::SetActivePlayerVehicle(car);
  EXPECT_EQ(set->carController.get(), car);
  EXPECT_TRUE(Shown(Control("NOS")));
  EXPECT_TRUE(Shown(Control("Gas")));
  Press(Control("NOS"), 1);
  Frames(2);
  EXPECT_FLOAT_EQ(car->driver.boost, 1);
  Lift(1);
  Frames(2);
  EXPECT_FLOAT_EQ(car->driver.boost, 0);
}

TEST_F(DrivingTest, TiltSteersWithTheSensitivityOnlyInTiltMode) {
  SpawnCar();
  Build(2);
  CarSettings::instance().tiltSensitivity = 2;
  Input::SetAcceleration({0.4f, 0, -0.9f}, true);
  Frames(1);
  // One frame closes 5 x 1/60 of the way to 0.4 x 2.
  EXPECT_NEAR(set->gyroInput, 0.8f * 5 / 60, 1e-4);
  Seconds(3);
  EXPECT_NEAR(set->gyroInput, 0.8f, 1e-3);
  EXPECT_NEAR(car->driver.steer, 0.8f, 1e-3);
  EXPECT_NEAR(car->steerInput, 0.8f, 1e-3);

  // Arrows: the sensor is off, its reading counts as 0.
  Engine::Reset();
  ASSERT_TRUE(PhysicsSystem::ResetWorld());
  SceneManager::CreateEmptyScene("Test");
  SpawnCar();
  Build(1);
  Seconds(1);
  EXPECT_FLOAT_EQ(set->gyroInput, 0);
  EXPECT_FLOAT_EQ(car->driver.steer, 0);
}

TEST_F(DrivingTest, NothingIsWrittenWithoutAPlayerVehicle) {
  Build();
  Press(Control("Gas"), 1);
  Frames(2);
  EXPECT_FLOAT_EQ(set->throttleInput, 1);
  // The car arrives with a record of its own: the controls take it and feed it.
  SpawnCar();
  car->driver.throttle = 0.3f;
  EXPECT_FLOAT_EQ(car->driver.throttle, 0.3f);
  Frames(2);
  EXPECT_EQ(set->carController.get(), car);
  EXPECT_FLOAT_EQ(car->driver.throttle, 1);
}

TEST_F(DrivingTest, StoppedControlsLetGoOfTheCar) {
  SpawnCar();
  Build();
  Press(Control("Gas"), 1);
  Press(Control("Left"), 2);
  Frames(2);
  ASSERT_FLOAT_EQ(car->driver.throttle, 1);
  At("DrivingControls")->SetActive(false);
  Frames(2);
  EXPECT_FLOAT_EQ(car->driver.throttle, 0);
  EXPECT_FLOAT_EQ(car->driver.steer, 0);
  EXPECT_FLOAT_EQ(car->throttleInput, 0);
}

TEST_F(DrivingTest, ResetCarInputsClearsTheRecordOnly) {
  SpawnCar();
  VehicleInputs& r = car->driver;
  r = {0.5f, 0.5f, -0.5f, 0.5f, 0.5f, 1, 2};
  ASSERT_TRUE(Ops::Call("MobileButtons.ResetCarInputs"));
  EXPECT_FLOAT_EQ(r.throttle, 0);
  EXPECT_FLOAT_EQ(r.brake, 0);
  EXPECT_FLOAT_EQ(r.steer, 0);
  EXPECT_FLOAT_EQ(r.clutch, 0);
  EXPECT_FLOAT_EQ(r.handbrake, 0);
  EXPECT_FLOAT_EQ(r.boost, 1);
  EXPECT_EQ(r.gear, 2);
}

TEST_F(DrivingTest, TheOnlineSetDrivesTheCarsRecordWithBoostOn) {
  LogCapture log;
  SpawnCar();
  Build(1, true);
  EXPECT_TRUE(CarSettings::instance().onlineControllerEnabled);
  EXPECT_TRUE(log.Contains(MobileMultiControl::kCheckLog));
  EXPECT_NE(MobileMultiControl::instance(), nullptr);
  EXPECT_EQ(MobileButtons::instance(), nullptr);
  EXPECT_TRUE(Shown("DrivingControls/Gear"));
  EXPECT_EQ(At(Control("Brake"))->GetComponent<RectTransform>()->anchoredPosition,
            Vector2(-125, 0));
  Press(Control("Gas"), 1);
  Press(Control("Right"), 2);
  Frames(2);
  EXPECT_FLOAT_EQ(car->driver.throttle, 1);
  EXPECT_FLOAT_EQ(car->driver.steer, 1);
  EXPECT_FLOAT_EQ(car->driver.boost, 1);
  EXPECT_FLOAT_EQ(car->throttleInput, 1);
}

}  // namespace
}  // namespace orv::testing
