// The dashboard: indicator and headlight lamps, the horn and camera keys, and
// the drive and reverse buttons of the semi-automatic gearbox.
#include <gtest/gtest.h>

#include "driving/gear_control.h"
#include "driving/mobile_buttons.h"
#include "driving/set_auto_gear_state.h"
#include "driving/ui_dashboard_multi.h"
#include "driving_fixture.h"
#include "platform/core/debug.h"
#include "platform/ui/image.h"

namespace orv::testing {
namespace {

constexpr const char* kDash = "DrivingControls/Dashboard/";

std::string Key(const char* name) { return std::string(kDash) + name; }
Color LampOf(const char* key) {
  return GameObject::Find(Key(key))->FindChild("Lamp")->GetComponent<Image>()->color;
}

class DashboardTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    SpawnCar();
    Build();
  }
};

TEST_F(DashboardTest, IndicatorKeysToggleAndTheirLampBlinks) {
  struct Case {
    const char* key;
    int state;
    const char* lamp;
    Color lit;
  } cases[] = {
      {"IndicatorLeft", CarController::Left, "IndicatorLeft", MobileButtons::indicatorOn},
      {"IndicatorRight", CarController::Right, "IndicatorRight", MobileButtons::indicatorOn},
      {"Hazard", CarController::All, "Hazard", MobileButtons::hazardOn}};
  const char* lamps[] = {"IndicatorLeft", "IndicatorRight", "Hazard"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Tap(Key(c.key));
    EXPECT_EQ(car->indicatorsOn, c.state);
    // Lit for the first half of each second, dark for the second half.
    for (float t : {0.1f, 0.7f, 1.2f}) {
      Seconds(t - car->indicatorTimer);
      const bool lit = car->indicatorTimer < 0.5f;
      for (const char* l : lamps) {
        SCOPED_TRACE(l);
        const bool mine = std::string(l) == c.lamp;
        EXPECT_EQ(LampOf(l), mine && lit ? c.lit : Color::white());
      }
    }
    // A second press switches it off and every lamp goes dark.
    Tap(Key(c.key));
    Frames(1);
    EXPECT_EQ(car->indicatorsOn, CarController::Off);
    for (const char* l : lamps) EXPECT_EQ(LampOf(l), Color::white()) << l;
    EXPECT_FALSE(MobileButtons::instance()->isAnyIndicatorOn);
  }
}

TEST_F(DashboardTest, SwitchingFromOneIndicatorToAnotherMovesTheLight) {
  Tap(Key("IndicatorLeft"));
  Tap(Key("IndicatorRight"));
  Frames(1);
  ASSERT_LT(car->indicatorTimer, 0.5f);
  EXPECT_EQ(car->indicatorsOn, CarController::Right);
  EXPECT_EQ(LampOf("IndicatorLeft"), Color::white());
  EXPECT_EQ(LampOf("IndicatorRight"), MobileButtons::indicatorOn);
}

TEST_F(DashboardTest, HeadlightLampFollowsTheLowBeamsFromTheKeyAndTheKeyboard) {
  EXPECT_EQ(LampOf("Headlights"), Color::white());
  Tap(Key("Headlights"));
  EXPECT_TRUE(car->lowBeamHeadLightsOn);
  EXPECT_EQ(LampOf("Headlights"), MobileButtons::headlightOn);
  Input::KeyDown(KeyCode::L);
  Frames(1);
  Input::KeyUp(KeyCode::L);
  Frames(1);
  EXPECT_FALSE(car->lowBeamHeadLightsOn);
  EXPECT_EQ(LampOf("Headlights"), Color::white());
}

TEST_F(DashboardTest, HornAndCameraKeysActOnTheCar) {
  int horns = 0;
  struct Counter : Component {
    int* n = nullptr;
    void Heard(CarController*) { ++*n; }
  };
  auto* counter = GameObject::Create("Ears")->AddComponent<Counter>();
  counter->n = &horns;
  CarController::onHorn.Add(counter, &Counter::Heard);
  Tap(Key("Horn"));
  EXPECT_EQ(horns, 1);
  CarController::onHorn.Remove(counter, &Counter::Heard);

  const auto before = car->cameraMode();
  Tap(Key("Camera"));
  EXPECT_NE(car->cameraMode(), before);
  ASSERT_TRUE(Ops::Call("MobileButtons.ChangeCamera"));
  ASSERT_TRUE(Ops::Call("MobileButtons.ChangeCamera"));
  EXPECT_EQ(car->cameraMode(), before);  // three modes round
}

TEST_F(DashboardTest, GearButtonsChooseDriveAndReverseInSemiAutomatic) {
  Frames(2);
  // At start the gearbox goes semi-automatic and stays so.
  Seconds(0.5);
  EXPECT_TRUE(car->semiAutomaticGear);
  // So holding the brake pedal on screen at a standstill does not back the
  // car up (Down on the keyboard does: keyboard_driving_test).
  Press("DrivingControls/Controls/Brake", 2);
  Seconds(1.5);
  Lift(2);
  EXPECT_GE(car->currentGear, 0);

  Tap("DrivingControls/Gear/Selector/R");
  Seconds(1);
  EXPECT_EQ(car->currentGear, -1);
  EXPECT_EQ(car->direction, -1);
  Press("DrivingControls/Controls/Gas", 1);
  Seconds(2);
  Lift(1);
  EXPECT_LT(car->transform().position().z, -1);

  Tap("DrivingControls/Gear/Selector/D");
  Seconds(1);
  EXPECT_EQ(car->currentGear, 1);
  // The keyboard: R backs up, E drives.
  Input::KeyDown(KeyCode::R);
  Frames(1);
  Input::KeyUp(KeyCode::R);
  Seconds(1);
  EXPECT_EQ(car->currentGear, -1);
  Input::KeyDown(KeyCode::E);
  Frames(1);
  Input::KeyUp(KeyCode::E);
  Seconds(1);
  EXPECT_EQ(car->currentGear, 1);
}

TEST_F(DrivingTest, GearStateWaitsForTheCarAndSaysSo) {
  LogCapture log;
  Build();
  EXPECT_TRUE(log.Contains(SetAutoGearState::kNoVehicleLog));
  SpawnCar();
  Seconds(0.5);
  EXPECT_TRUE(car->semiAutomaticGear);
}

TEST_F(DrivingTest, OnlineDashboardKeysActOnThePlayersCar) {
  SpawnCar();
  Build(1, true);
  int headlightEvents = 0, indicatorEvents = 0;
  struct Panel : Component {
    int *lights = nullptr, *indicators = nullptr;
    void Lights(bool) { ++*lights; }
    void Indicator() { ++*indicators; }
  };
  auto* panel = GameObject::Create("Panel")->AddComponent<Panel>();
  panel->lights = &headlightEvents;
  panel->indicators = &indicatorEvents;
  UIDashboardMulti::OnHeadlightsChanged.Add(panel, &Panel::Lights);
  UIDashboardMulti::OnIndicatorSwitchedOn.Add(panel, &Panel::Indicator);

  Tap(Key("Headlights"));
  EXPECT_TRUE(car->lowBeamHeadLightsOn);
  EXPECT_EQ(headlightEvents, 1);
  Tap(Key("IndicatorLeft"));
  EXPECT_EQ(car->indicatorsOn, CarController::Left);
  Tap(Key("IndicatorLeft"));
  EXPECT_EQ(car->indicatorsOn, CarController::Off);
  Tap(Key("Hazard"));
  EXPECT_EQ(car->indicatorsOn, CarController::All);
  EXPECT_EQ(indicatorEvents, 2);

  UIDashboardMulti::OnHeadlightsChanged.Remove(panel, &Panel::Lights);
  UIDashboardMulti::OnIndicatorSwitchedOn.Remove(panel, &Panel::Indicator);
}

}  // namespace
}  // namespace orv::testing
