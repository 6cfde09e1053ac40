#pragma once
// A fresh engine and physics world with the player's car standing on a flat
// ground and the driving controls on screen, run at 60 frames a second in a
// 1280 x 720 window (canvas units are window pixels). The preferences live in
// a temporary folder. Fingers press controls by their object paths.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "content/driving_controls_builder.h"
#include "driving/driving_control_set.h"
#include "platform/automation/automation.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_physics/physics_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "support/physics_scene_fixture.h"
#include "support/temp_folder.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/car_template.h"
#include "vehicle/vehicle_inputs.h"

namespace orv::testing {

class DrivingTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    Screen::SetSize(1280, 720);
    Application::SetPersistentDataPath(dir_.path());
    PlayerPrefs::Open(dir_ / "prefs.json");
    Input::Reset();
    EventSystem::Reset();
    CarSettings::instance() = {};
    RegisterCarTemplates();
    RegisterDrivingControlOperations();
    Ground();
  }
  void TearDown() override {
    Input::Reset();
    PhysicsSceneTest::TearDown();
    CarSettings::instance() = {};
  }

  CarController* SpawnCar(Vector3 at = {0, 0.5f, 0}) {
    car = CarSceneManager::SpawnPlayerVehicle(Template::Find(kPlayerCarTemplate), at, {});
    EXPECT_NE(car, nullptr);
    return car;
  }
  // The stored "control" choice (absent: the default), then the controls.
  DrivingControlSet* Build(int storedControl = -1, bool online = false) {
    if (storedControl >= 0) PlayerPrefs::SetInt("control", storedControl);
    DrivingControlsOptions o;
    o.online = online;
    set = BuildDrivingControls(o);
    Frames(1);
    return set;
  }

  static GameObject* At(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  static bool Shown(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }
  static Vector2 CentreOf(const std::string& path) {
    GameObject* go = At(path);
    return go ? go->GetComponent<RectTransform>()->canvasCenter() : Vector2{};
  }
  // A finger comes down on a control and stays there.
  static void Press(const std::string& path, int finger) {
    Input::PointerDown(finger, CentreOf(path));
  }
  static void Lift(int finger) { Input::PointerUp(finger); }
  void Tap(const std::string& path) {
    Press(path, 9);
    Frames(1);
    Lift(9);
    Frames(1);
  }

  CarController* car = nullptr;
  DrivingControlSet* set = nullptr;

 private:
  test::TempFolder dir_;
};

}  // namespace orv::testing
