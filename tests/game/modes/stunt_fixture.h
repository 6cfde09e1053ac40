#pragma once
// The real stunt scene in a fresh engine: a save manager holding the level
// to play, the scene loaded through its build index.
#include <string>

#include "content/level_builder.h"
#include "content/stunt_level_builder.h"
#include "content/stunt_scene.h"
#include "game/modes/mode_fixture.h"
#include "modes/game_manager_stunt.h"
#include "platform/core/application.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_controller.h"

namespace orv::gametest {

class StuntTest : public ModeSceneTest {
 protected:
  void SetUp() override {
    ModeSceneTest::SetUp();
    RegisterStuntScene();
  }

  static LevelData Catalogue() {
    std::string error;
    auto data = LevelData::LoadFile(Application::AssetPath(kStuntCatalogue), &error);
    EXPECT_TRUE(data) << error;
    return data ? *data : LevelData{};
  }
  static StuntLevelFile Course(int level) {
    const LevelData catalogue = Catalogue();
    std::string error;
    auto file = StuntLevelBuilder::LoadFile(
        LevelBuilder::FileOf(catalogue.levels.at(static_cast<size_t>(level - 1)).levelTemplate),
        &error);
    EXPECT_TRUE(file) << error;
    return file ? *file : StuntLevelFile{};
  }
  static std::string ReplayPath(int level) {
    return "assets/replays/stunt/" + std::to_string(level) + ".json";
  }

  // Loads the stunt scene at `level` with `unlocked` levels reached; the
  // run starts with the next frame.
  void EnterLevel(int level, int unlocked = 1) {
    SaveAt(level).SetUnlockedStunt(unlocked);
    SceneManager::LoadScene(kStuntSceneIndex);
    Frames(2);
    ASSERT_TRUE(manager()) << "the stunt scene did not start";
    ASSERT_TRUE(manager()->currentCar) << "no car was spawned";
  }
  GameManagerStunt* manager() { return GameManagerStunt::instance.get(); }
  CarController* car() { return manager() ? manager()->currentCar.get() : nullptr; }
  bool Won() { return manager() && manager()->completed && manager()->completed->activeSelf(); }
  bool Lost() { return manager() && manager()->gameOver && manager()->gameOver->activeSelf(); }
  bool Offered() {
    return manager() && manager()->watchContinue && manager()->watchContinue->activeSelf();
  }
};

}  // namespace orv::gametest
