#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/automation/automation.h"
#include "platform/physics/car_simulation.h"
#include "platform/scene_physics/rigidbody.h"
#include "support/held_car_input.h"
#include "support/physics_scene_fixture.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/car_template.h"
#include "vehicle/garage_vehicle.h"
#include "vehicle/hood_camera.h"
#include "vehicle/vehicle_inputs.h"
#include "vehicle/wheel_collider.h"

namespace orv::testing {
namespace {

class CarTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    CarSettings::instance() = {};
    Input::Reset();
    RegisterCarTemplates();
    Ground();
  }
  void TearDown() override {
    Input::Reset();
    CarSettings::instance() = {};
    PhysicsSceneTest::TearDown();
  }
  CarController* Spawn(Vector3 at = {0, 0.5f, 0}, Quaternion rot = {}) {
    CarController* car =
        CarSceneManager::SpawnPlayerVehicle(Template::Find(kPlayerCarTemplate), at, rot);
    EXPECT_NE(car, nullptr);
    return car;
  }
  // Holds scripted inputs, the way the automation driver does.
  void Hold(float throttle, float brake = 0, float steer = 0, float handbrake = 0) {
    held.Hold({throttle, brake, steer, handbrake, 0});
  }
  test::HeldCarInput held;
  void DriveTo(CarController* car, float kmh) {
    Hold(1);
    for (int i = 0; i < 60 * 30 && car->speed < kmh; ++i) Frames(1);
    ASSERT_GE(car->speed, kmh);
  }
};

TEST_F(CarTest, SpawnedPlayerCarIsControllableWithItsEngineRunning) {
  CarController* seen = nullptr;
  struct Listener {
    static void On(CarController* c) { last() = c; }
    static CarController*& last() {
      static CarController* c = nullptr;
      return c;
    }
  };
  Listener::last() = nullptr;
  CarSceneManager::OnVehicleChanged.Add(&Listener::On);
  CarController* car = Spawn({0, 0.5f, 5});
  CarSceneManager::OnVehicleChanged.Remove(&Listener::On);
  seen = Listener::last();
  EXPECT_EQ(seen, car);
  EXPECT_EQ(CarSceneManager::activePlayerVehicle(), car);
  EXPECT_TRUE(car->canControl);
  EXPECT_TRUE(car->engineRunning());
  EXPECT_EQ(car->gameObject()->tag, "Player");
  ASSERT_NE(car->rigidbody(), nullptr);
  EXPECT_EQ(car->rigidbody()->body(), car->simulation()->body());
  car->KillOrStartEngine();
  EXPECT_FALSE(car->engineRunning());
  car->KillOrStartEngine();
  EXPECT_TRUE(car->engineRunning());

  Seconds(1.5);  // settles on its springs; the wheel points follow the wheels
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const WheelState& w = car->simulation()->wheel(i);
    EXPECT_TRUE(w.grounded);
    Vector3 p = car->wheelPoint(i)->transform().position();
    EXPECT_LT((p - w.worldPosition).magnitude(), 0.02f);
    EXPECT_EQ(p.x < 0, w.left);
    EXPECT_EQ(p.z > 5, w.front);
  }
  EXPECT_LT(car->speed, 0.1f);
}

TEST_F(CarTest, FullThrottleForTenSecondsThenBrakingToAStop) {
  CarController* car = Spawn();
  Hold(1);
  Seconds(10);
  EXPECT_GE(car->speed, 80);
  EXPECT_LE(car->speed, 140);
  EXPECT_GE(car->currentGear, 3);
  EXPECT_EQ(car->direction, 1);
  EXPECT_GT(car->engineRPM, 1000);
  EXPECT_NEAR(car->transform().position().x, 0, 0.5f);
  EXPECT_GT(car->transform().position().z, 100);
  // Held brake at a standstill selects reverse in the automatic box, so
  // release it once stopped.
  Hold(0, 1);
  int frames = 0;
  for (; frames < 60 * 6 && car->speed >= 0.5f; ++frames) Frames(1);
  EXPECT_LT(frames, 60 * 5);
  Hold(0);
  Seconds(2);
  EXPECT_LT(car->speed, 0.5f);
  EXPECT_GT(car->transform().up().y, 0.99f);
}

TEST_F(CarTest, TheCarDrivesOnItsRecordAndScriptsWriteThePlayersRecord) {
  CarController* other = Spawn({8, 0.5f, 0});
  CarController* car = Spawn();
  ASSERT_EQ(CarSceneManager::activePlayerVehicle(), car);
  // The keyboard alone does nothing: keys reach a car through its record.
  Input::KeyDown(KeyCode::Up);
  car->driver.throttle = 0.25f;
  Frames(1);
  EXPECT_FLOAT_EQ(car->throttleInput, 0.25f);
  // A script's inputs go into the record of the player's car only.
  Automation::OnCarInput().Raise({0.5f, 0, -0.5f, 1, 0});
  EXPECT_FLOAT_EQ(car->driver.throttle, 0.5f);
  EXPECT_FLOAT_EQ(car->driver.steer, -0.5f);
  EXPECT_FLOAT_EQ(car->driver.handbrake, 1);
  EXPECT_FLOAT_EQ(other->driver.throttle, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(car->throttleInput, 0.5f);
  EXPECT_FLOAT_EQ(car->steerInput, -0.5f);
  // A destroyed car leaves the list: the next push reaches the other one.
  Destroy(car->gameObject());
  Frames(1);
  CarSceneManager::SetActivePlayerVehicle(other);
  Automation::OnCarInput().Raise({0.75f, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(other->driver.throttle, 0.75f);
  // An external controller's inputs are left alone; without control they are zero.
  other->externalController = true;
  other->throttleInput = 0.3f;
  Frames(1);
  EXPECT_FLOAT_EQ(other->throttleInput, 0.3f);
  other->externalController = false;
  other->canControl = false;
  Frames(1);
  EXPECT_FLOAT_EQ(other->throttleInput, 0);
}

TEST_F(CarTest, DriftAngleSignFollowsTheSlide) {
  // Steering left with the handbrake swings the tail out to the right... of
  // the path: the car then moves towards its right, a positive angle.
  struct Case {
    float steer;
    float sign;
  } cases[] = {{-1, 1}, {1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steer);
    Engine::Reset();
    ASSERT_TRUE(PhysicsSystem::ResetWorld());
    SceneManager::CreateEmptyScene("Test");
    Ground();
    CarController* car = Spawn();
    DriveTo(car, 50);
    float peak = 0;
    Hold(0, 0, c.steer, 1);
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      if (c.sign * car->driftAngle > peak) peak = c.sign * car->driftAngle;
      EXPECT_LE(c.sign * car->driftAngle, peak + 1e-6f);
    }
    EXPECT_GT(peak, 0.18f);
  }
}

TEST_F(CarTest, ResetForStuntRightsAStoppedCarOnly) {
  CarController* car = Spawn({0, 2.5f, 0}, Quaternion::Euler(0, 30, 180));
  Seconds(2.5);  // lands on its roof
  ASSERT_LT(car->transform().up().y, -0.9f);
  ASSERT_LT(car->speed, 5);
  const Vector3 fwd = car->transform().forward();
  const float heading = std::atan2(fwd.x, fwd.z) * Mathf::Rad2Deg;
  const Vector3 before = car->transform().position();
  // Every wheel is in the air: the car takes x from a right wheel and z from a rear one.
  const float x = car->simulation()->wheel(kFrontRight).worldPosition.x;
  const float z = car->simulation()->wheel(kRearLeft).worldPosition.z;
  ASSERT_TRUE(car->ResetForStunt());
  EXPECT_TRUE(car->rigidbody()->isKinematic());
  Vector3 p = car->transform().position();
  EXPECT_NEAR(p.y, before.y + 3, 1e-3f);
  EXPECT_NEAR(p.x, x, 1e-3f);
  EXPECT_NEAR(p.z, z, 1e-3f);
  Vector3 e = car->transform().eulerAngles();
  EXPECT_NEAR(e.y, heading, 0.01f);
  EXPECT_GT(car->transform().up().y, 0.9999f);
  Frames(3);  // 0.05 s: still held
  EXPECT_TRUE(car->rigidbody()->isKinematic());
  EXPECT_NEAR(car->transform().position().y, before.y + 3, 1e-3f);
  Frames(4);  // past 0.1 s: under physics again, falling
  EXPECT_FALSE(car->rigidbody()->isKinematic());
  Seconds(2);
  EXPECT_GT(car->transform().up().y, 0.99f);
  EXPECT_EQ(car->simulation()->groundedWheelCount(), 4);

  DriveTo(car, 20);
  const Quaternion driving = car->transform().rotation();
  EXPECT_FALSE(car->ResetForStunt());
  EXPECT_FALSE(car->rigidbody()->isKinematic());
  EXPECT_GT(std::fabs(Quaternion::Dot(driving, car->transform().rotation())), 0.9999f);
}

TEST_F(CarTest, TransportStopsTheCarAtThePose) {
  CarController* car = Spawn();
  DriveTo(car, 60);
  held.Release();
  CarSceneManager::TransportPlayerVehicle({20, 0, -10}, Quaternion::Euler(0, 90, 0));
  EXPECT_LT(car->rigidbody()->velocity().magnitude(), 1e-4f);
  EXPECT_LT(car->rigidbody()->angularVelocity().magnitude(), 1e-4f);
  EXPECT_LT(car->speed, 0.01f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(car->simulation()->wheel(i).angularVelocity, 0);
  Seconds(1);
  Vector3 p = car->transform().position();
  EXPECT_NEAR(p.x, 20, 0.05f);
  EXPECT_NEAR(p.z, -10, 0.05f);
  EXPECT_NEAR(car->transform().eulerAngles().y, 90, 0.5f);
  EXPECT_LT(car->speed, 0.1f);
}

TEST_F(CarTest, CamberAndSuspensionReachTheWheels) {
  CarController* car = Spawn();
  car->SetCamber(-3.5f);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(car->wheelCollider(i)->camber(), -3.5f);
  struct Case {
    bool front;
    float set, expected;
  } cases[] = {{true, 0.01f, 0.05f},
               {true, 0.0f, 0.05f},
               {true, 0.15f, 0.15f},
               {false, 0.3f, 0.3f},
               {false, 0.005f, 0.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    const float other = car->wheelCollider(c.front ? kRearLeft : kFrontLeft)->suspensionDistance();
    c.front ? car->SetFrontSuspensionDistance(c.set) : car->SetRearSuspensionDistance(c.set);
    for (int i = 0; i < 4; ++i) {
      const bool front = i <= kFrontRight;
      EXPECT_FLOAT_EQ(car->wheelCollider(i)->suspensionDistance(),
                      front == c.front ? c.expected : other);
    }
  }
  car->wheelCollider(kRearRight)->SetRadius(0.34f);
  EXPECT_FLOAT_EQ(car->simulation()->wheel(kRearRight).radius, 0.34f);
}

TEST_F(CarTest, DashboardGearControlTurnsSemiAutomaticOn) {
  CarController* car = Spawn();
  Frames(2);
  struct Case {
    int choice;
    int direction;
  } cases[] = {{2, -1}, {1, 0}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    car->SetGearFromDashboard(c.choice);
    Frames(40);  // shifting takes a moment
    EXPECT_TRUE(car->semiAutomaticGear);
    EXPECT_EQ(car->direction, c.direction);
  }
  EXPECT_EQ(car->currentGear, 1);
}

TEST_F(CarTest, CollisionsReachTheCarAndTellTheOtherSideItIsThePlayer) {
  CarController* car = Spawn();
  GameObject* wall = GameObject::Create("Wall");
  wall->tag = "Wall";
  wall->transform().SetPosition({0, 1, 15});
  wall->AddComponent<BoxCollider>()->size = {10, 2, 0.3f};
  auto* wallLog = wall->AddComponent<ContactRecorder>();
  auto* carLog = car->gameObject()->AddComponent<ContactRecorder>();
  Hold(1);
  Seconds(4);
  EXPECT_GE(wallLog->Count("collision+ Player"), 1);
  EXPECT_GE(carLog->Count("collision+ Wall"), 1);
  EXPECT_LT(car->transform().position().z, 15);  // it did not pass through
}

TEST_F(CarTest, CameraCyclesChaseHoodOrbit) {
  GameObject* cam = GameObject::Create("Main Camera");
  CarSceneManager::SetActivePlayerCamera(cam);
  CarSceneManager::SetActiveMainCamera(cam);
  CarController* car = Spawn();
  Frames(2);
  auto local = [&] { return car->transform().InverseTransformPoint(cam->transform().position()); };
  EXPECT_EQ(car->cameraMode(), CarController::CameraMode::Chase);
  EXPECT_LT(local().z, -3);
  EXPECT_FALSE(CarSceneManager::IsHoodCamera());
  car->ChangeCamera();
  Frames(1);
  EXPECT_EQ(car->cameraMode(), CarController::CameraMode::Hood);
  EXPECT_NEAR(local().z, 0.3f, 0.05f);
  EXPECT_TRUE(CarSceneManager::IsHoodCamera());
  car->ChangeCamera();
  Frames(1);
  EXPECT_EQ(car->cameraMode(), CarController::CameraMode::Orbit);
  EXPECT_FALSE(CarSceneManager::IsHoodCamera());
  EXPECT_GT((cam->transform().position() - car->transform().position()).magnitude(), 5);
  car->ChangeCamera();
  EXPECT_EQ(car->cameraMode(), CarController::CameraMode::Chase);
}

TEST_F(CarTest, FitRimReplacesTheWheelVisuals) {
  CarController* car = Spawn();
  GameObject* old = GameObject::Create("OldRim", car->wheelPoint(kFrontLeft));
  CarController::rimExtent = [](GameObject*) { return 0.36f; };
  car->FitRim([](GameObject* parent) { return GameObject::Create("Rim", parent); }, true);
  CarController::rimExtent = nullptr;
  EXPECT_FALSE(old->activeSelf());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    GameObject* rim = car->wheelPoint(i)->FindChild("Rim");
    ASSERT_NE(rim, nullptr);
    const bool left = i == kFrontLeft || i == kRearLeft;
    EXPECT_FLOAT_EQ(rim->transform().localPosition().x, left ? -0.075f : 0.075f);
    EXPECT_NEAR(rim->transform().localEulerAngles().y, left ? 180 : 0, 0.01f);
    EXPECT_FLOAT_EQ(car->wheelCollider(i)->radius(), 0.36f);
  }
}

TEST_F(CarTest, GarageVehicleKeepsWheelSettings) {
  GameObject* go = BuildPlayerCar(nullptr);
  DestroyImmediate(go->GetComponent<CarController>());
  auto* garage = go->AddComponent<GarageVehicle>();
  garage->SetCamber(-2);
  garage->SetFrontSuspensionDistance(0.01f);
  garage->SetRearSuspensionDistance(0.25f);
  for (const GarageWheel& w : garage->wheels) {
    ASSERT_TRUE(w.wheelTransform);
    EXPECT_FLOAT_EQ(w.collider.camber, -2);
    EXPECT_FLOAT_EQ(w.collider.suspensionDistance, w.front ? 0.05f : 0.25f);
  }
  EXPECT_EQ(garage->wheels[kFrontLeft].wheelTransform->name, "FL");
}

}  // namespace
}  // namespace orv::testing
