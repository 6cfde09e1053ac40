#pragma once
// The real drift scene in a fresh engine: a save manager already holding the
// level to play, the scene loaded through its build index, and helpers to
// run a solution replay through the script driver.
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "content/drift_scene.h"
#include "content/placeholder_scenes.h"
#include "game/core/game_fixture.h"
#include "modes/drift_manager.h"
#include "modes/game_manager_drift.h"
#include "modes/level_data_drift.h"
#include "platform/automation/automation.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_settings.h"
#include "platform/core/application.h"
#include "support/held_car_input.h"

namespace orv::gametest {

class DriftTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    CarSettings::instance() = {};
    AdsManager::OnRewardUserAction.Clear();
    AdsManager::OnRewardedFailedAction.Clear();
    AdsManager::OnRewardedClose.Clear();
    RegisterPlaceholderScenes();
  }
  void TearDown() override {
    if (runner_) Engine::RemoveSystem(runner_.get());
    runner_.reset();
    held.Release();
    GameTest::TearDown();
  }

  static LevelDataDrift Catalogue() {
    std::string error;
    auto data = LevelDataDrift::LoadFile(Application::AssetPath(kDriftCatalogue), &error);
    EXPECT_TRUE(data) << error;
    return data ? *data : LevelDataDrift{};
  }
  static std::string ReplayPath(int level) {
    return "assets/replays/drift/" + std::to_string(level) + ".json";
  }

  // Loads the drift scene at `level` with `unlocked` levels reached; the
  // level starts with the next frame.
  void EnterLevel(int level, int unlocked = 1) {
    if (!SaveManager::instance) GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    SaveManager::instance->selectedLevel = level;
    SaveManager::instance->SetUnlockedDrift(unlocked);
    SceneManager::LoadScene(kDriftSceneIndex);
    Frames(1);
    ASSERT_TRUE(manager()) << "the drift scene did not start";
    ASSERT_TRUE(manager()->currentCar) << "no car was spawned";
  }
  void Play(const nlohmann::json& steps) {
    if (runner_) Engine::RemoveSystem(runner_.get());
    runner_ = std::make_unique<ScriptRunner>();
    std::string error;
    ASSERT_TRUE(runner_->Load(steps, &error)) << error;
    Engine::AddSystem(runner_.get());
  }
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  GameManagerDrift* manager() { return GameManagerDrift::instance.get(); }
  CarController* car() { return manager() ? manager()->currentCar.get() : nullptr; }
  DriftManager* drift() { return car() ? car()->GetComponent<DriftManager>() : nullptr; }
  bool Won() { return manager() && manager()->completed && manager()->completed->activeSelf(); }
  bool Lost() { return manager() && manager()->tryAgain && manager()->tryAgain->activeSelf(); }
  ScriptRunner* runner() { return runner_.get(); }

  test::HeldCarInput held;

 private:
  std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace orv::gametest
