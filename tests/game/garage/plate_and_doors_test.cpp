// The garage's free adjustments on the real garage car: plates, window text,
// suspension, camber angles, doors and boot lid with their sounds.
#include <gtest/gtest.h>

#include "content/catalogue_templates.h"
#include "game/core/game_fixture.h"
#include "garage/car_adjustments.h"
#include "garage/menu_car.h"
#include "platform/core/prefs.h"
#include "platform/core/templates.h"
#include "vehicle/garage_vehicle.h"

namespace orv::gametest {
namespace {

class PlateAndDoors : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterCatalogueTemplates();
    car = Instantiate("GarageCar", Vector3{}, Quaternion{})->GetComponent<MenuCar>();
    GameObject* go = GameObject::Create("Adjust");
    adjust = go->AddComponent<CarAdjustments>();
    adjust->car = car;
    Frames(1);
  }
  MenuCar* car = nullptr;
  CarAdjustments* adjust = nullptr;
};

TEST_F(PlateAndDoors, PlateTextGoesFrontAndBackAndRemovingStoresEmpty) {
  adjust->SetPlateText("06 ABC 42");
  EXPECT_EQ(car->plateTextF->text.text, "06 ABC 42");
  EXPECT_EQ(car->plateTextB->text.text, "06 ABC 42");
  EXPECT_EQ(PlayerPrefs::GetString("plate0"), "06 ABC 42");
  adjust->PlateRemove();
  EXPECT_EQ(car->plateTextF->text.text, "");
  EXPECT_TRUE(PlayerPrefs::HasKey("plate0"));
  EXPECT_EQ(PlayerPrefs::GetString("plate0", "x"), "");
}

TEST_F(PlateAndDoors, WindowTextSwitchesAHiddenTextOn) {
  EXPECT_FALSE(car->windowText->gameObject()->activeSelf());  // never written
  adjust->SetWindowTextTo("DRIFT KING");
  EXPECT_TRUE(car->windowText->gameObject()->activeSelf());
  EXPECT_EQ(car->windowText->text.text, "DRIFT KING");
  EXPECT_EQ(PlayerPrefs::GetString("windowText0"), "DRIFT KING");
}

TEST_F(PlateAndDoors, CamberLeansLeftWheelsByPlusAndRightWheelsByMinus) {
  for (float c : {3.0f, -7.5f, 0.0f}) {
    adjust->SetCamberTo(c);
    for (int i : {0, 2})
      EXPECT_NEAR(Mathf::DeltaAngle(car->wc[i]->transform().eulerAngles().z, c), 0, 1e-3f) << i;
    for (int i : {1, 3})
      EXPECT_NEAR(Mathf::DeltaAngle(car->wc[i]->transform().eulerAngles().z, -c), 0, 1e-3f) << i;
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("cb0"), c);
  }
}

TEST_F(PlateAndDoors, SuspensionSetsTheAxleAndLiftsTheBody) {
  const float y0 = car->body->transform().localPosition().y;
  adjust->SetSuspensionFTo(0.35f);
  adjust->SetSuspensionBTo(0.35f);
  EXPECT_FLOAT_EQ(car->vehicle()->wheels[0].collider.suspensionDistance, 0.35f);
  EXPECT_FLOAT_EQ(car->vehicle()->wheels[3].collider.suspensionDistance, 0.35f);
  EXPECT_GT(car->body->transform().localPosition().y, y0 + 0.03f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sf0"), 0.35f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sb0"), 0.35f);
}

TEST_F(PlateAndDoors, DoorButtonOpensThenClosesAndLeavingClosesEverything) {
  auto yL = [&] { return car->doorL->transform().localEulerAngles().y; };
  adjust->OpenDoors();
  Seconds(1);
  EXPECT_NEAR(yL(), 36, 0.01f);
  EXPECT_NEAR(car->doolR->transform().localEulerAngles().y, 324, 0.01f);
  adjust->OpenDoors();
  Seconds(1);
  EXPECT_NEAR(Mathf::DeltaAngle(0, yL()), 0, 0.01f);

  adjust->OpenDoors();
  adjust->ShowBaggage();
  Seconds(1.2);
  EXPECT_NEAR(car->baggage->transform().localEulerAngles().x, 60, 0.01f);
  adjust->CheckDoors();
  Seconds(1);
  EXPECT_NEAR(Mathf::DeltaAngle(0, yL()), 0, 0.01f);
  EXPECT_NEAR(Mathf::DeltaAngle(0, car->baggage->transform().localEulerAngles().x), 0, 0.01f);
}

}  // namespace
}  // namespace orv::gametest
