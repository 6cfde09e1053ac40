// The dashboard needles and interior lights on the real player car.
#include <cmath>

#include "driving/dashboard_objects.h"
#include "game/driving/driving_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene_render/lamp_light.h"

namespace orv::testing {
namespace {

// The turn of a needle from its resting rotation about its own axis, in degrees.
float TurnAbout(const RPMDial& d, Vector3 axis) {
  Quaternion turn = Quaternion::Inverse(d.startRotation) * d.dial->localRotation();
  Vector3 probe = std::fabs(axis.y) > 0.5f ? Vector3::forward() : Vector3::up();
  Vector3 moved = turn * probe;
  Vector3 side = Vector3::Cross(axis, probe);
  return std::atan2(Vector3::Dot(moved, side), Vector3::Dot(moved, probe)) * 180.0f /
         static_cast<float>(M_PI);
}

TEST_F(DrivingTest, DashboardNeedlesFollowRevsAndSpeedAndTheLightsFollowTheLowBeams) {
  CarController* car = SpawnCar();
  ASSERT_TRUE(car);
  // A dashboard with the default needle scales, for the rule itself.
  GameObject* holder = GameObject::Create("TestDash", car->gameObject());
  GameObject* rev = GameObject::Create("Rev", holder);
  GameObject* speedo = GameObject::Create("Speedo", holder);
  rev->transform().SetLocalRotation(Quaternion::Euler(0, 0, 100));
  GameObject* lampObj = GameObject::Create("Lamp", holder);
  auto* lamp = lampObj->AddComponent<LampLight>();
  lamp->SetEnabled(false);
  auto* dash = holder->AddComponent<DashboardObjects>();
  dash->rPMDial.dial = &rev->transform();
  dash->speedDial.dial = &speedo->transform();
  dash->interiorLights.push_back({lamp, 0.8f});
  Frames(1);
  ASSERT_EQ(dash->carController.get(), car);

  struct Case {
    float rpm, kmh;
    bool lowBeams;
    float revTurn, speedTurn, intensity;
  };
  const Case cases[] = {
      {4000, 120, false, -200, -120, 0},
      {1000, 30, true, -50, -30, 0.8f},
      {0, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    car->engineRPM = c.rpm;
    car->speed = c.kmh;
    car->lowBeamHeadLightsOn = c.lowBeams;
    dash->Update();
    EXPECT_NEAR(std::remainder(TurnAbout(dash->rPMDial, Vector3::forward()) - c.revTurn, 360.0f), 0,
                0.05f);
    EXPECT_NEAR(std::remainder(TurnAbout(dash->speedDial, Vector3::forward()) - c.speedTurn, 360.0f),
                0, 0.05f);
    EXPECT_TRUE(lamp->enabled()) << "switched on whatever the beams";
    EXPECT_FLOAT_EQ(lamp->intensity, c.intensity);
  }
  // About another axis the needle turns there.
  dash->speedDial.rotateAround = RotateAround::X;
  car->speed = 90;
  dash->Update();
  EXPECT_NEAR(TurnAbout(dash->speedDial, Vector3::right()), -90, 0.05f);
}

}  // namespace
}  // namespace orv::testing
