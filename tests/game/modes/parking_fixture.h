#pragma once
// The real parking scene in a fresh engine: a save manager already holding
// the level to play, the scene loaded through its build index, and helpers
// to run a solution replay through the script driver.
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "content/parking_scene.h"
#include "game/core/game_fixture.h"
#include "modes/game_manager_parking.h"
#include "modes/level_data.h"
#include "platform/automation/automation.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/scene_physics/rigidbody.h"
#include "support/held_car_input.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"

namespace orv::gametest {

class ParkingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    CarSettings::instance() = {};
    AdsManager::OnRewardUserAction.Clear();
    AdsManager::OnRewardedFailedAction.Clear();
    AdsManager::OnRewardedClose.Clear();
    RegisterParkingScene();
  }
  void TearDown() override {
    if (runner_) Engine::RemoveSystem(runner_.get());
    runner_.reset();
    held.Release();
    GameTest::TearDown();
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
    if (!SaveManager::instance) GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    SaveManager::instance->selectedLevel = level;
    SaveManager::instance->SetUnlockedParking(unlocked);
    SceneManager::LoadScene(kParkingSceneIndex);
    Frames(1);
    ASSERT_TRUE(manager()) << "the parking scene did not start";
    ASSERT_TRUE(manager()->currentCar) << "no car was spawned";
  }
  // Plays a script (a replay step, say) from the next frame on.
  void Play(const nlohmann::json& steps) {
    if (runner_) Engine::RemoveSystem(runner_.get());
    runner_ = std::make_unique<ScriptRunner>();
    std::string error;
    ASSERT_TRUE(runner_->Load(steps, &error)) << error;
    Engine::AddSystem(runner_.get());
  }
  // Runs frames until `done` holds, at most `seconds`; whether it held.
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  GameManagerParking* manager() { return GameManagerParking::instance.get(); }
  CarController* car() { return manager() ? manager()->currentCar.get() : nullptr; }
  bool Won() { return manager() && manager()->completed && manager()->completed->activeSelf(); }
  bool Lost() {
    GameManagerParking* m = manager();
    return m && ((m->gameOver && m->gameOver->activeSelf()) ||
                 (m->watchVideo && m->watchVideo->activeSelf()));
  }
  ScriptRunner* runner() { return runner_.get(); }

  test::HeldCarInput held;

 private:
  std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace orv::gametest
