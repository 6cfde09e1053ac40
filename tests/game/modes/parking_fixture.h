#pragma once
// The real parking scene in a fresh engine: a save manager already holding
// the level to play and the scene loaded through its build index.
#include <memory>
#include <string>

#include "content/parking_scene.h"
#include "game/modes/mode_fixture.h"
#include "modes/game_manager_parking.h"
#include "modes/level_data.h"
#include "platform/automation/automation.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"

namespace orv::gametest {

class ParkingTest : public ModeSceneTest {
 protected:
  void SetUp() override {
    ModeSceneTest::SetUp();
    RegisterParkingScene();
  }

  static LevelData Catalogue() {
    std::string error;
    auto data = LevelData::LoadFile(Application::AssetPath(kParkingCatalogue), &error);
    EXPECT_TRUE(data) << error;
    return data ? *data : LevelData{};
  }
  static std::string ReplayPath(int level) {
    return "assets/replays/parking/" + std::to_string(level) + ".json";
  }

  // Loads the parking scene at `level` (a number) with `unlocked` levels
  // reached; the level starts with the next frame.
  void EnterLevel(int level, int unlocked = 1) {
    SaveAt(level).SetUnlockedParking(unlocked);
    SceneManager::LoadScene(kParkingSceneIndex);
    Frames(1);
    ASSERT_TRUE(manager()) << "the parking scene did not start";
    ASSERT_TRUE(manager()->currentCar) << "no car was spawned";
  }
  GameManagerParking* manager() { return GameManagerParking::instance.get(); }
  CarController* car() { return manager() ? manager()->currentCar.get() : nullptr; }
  bool Won() { return manager() && manager()->completed && manager()->completed->activeSelf(); }
  bool Lost() {
    GameManagerParking* m = manager();
    return m && ((m->gameOver && m->gameOver->activeSelf()) ||
                 (m->watchVideo && m->watchVideo->activeSelf()));
  }
};

}  // namespace orv::gametest
