#pragma once
// The real slalom scene in a fresh engine: a save manager holding the level
// to play, the scene loaded through its build index.
#include <string>

#include "content/slalom_level_builder.h"
#include "content/slalom_scene.h"
#include "game/modes/mode_fixture.h"
#include "modes/game_manager_slalom.h"
#include "modes/slalom_manager.h"
#include "platform/core/application.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_controller.h"

namespace orv::gametest {

class SlalomTest : public ModeSceneTest {
 protected:
  void SetUp() override {
    ModeSceneTest::SetUp();
    RegisterSlalomScene();
  }

  static LevelDataSlalom Catalogue() {
    std::string error;
    auto data = LevelDataSlalom::LoadFile(Application::AssetPath(kSlalomCatalogue), &error);
    EXPECT_TRUE(data) << error;
    return data ? *data : LevelDataSlalom{};
  }
  static SlalomLevelFile Course(int level) {
    const LevelDataSlalom catalogue = Catalogue();
    std::string error;
    auto file = SlalomLevelBuilder::LoadFile(
        LevelBuilder::FileOf(catalogue.levels.at(static_cast<size_t>(level - 1)).levelTemplate),
        &error);
    EXPECT_TRUE(file) << error;
    return file ? *file : SlalomLevelFile{};
  }
  static std::string ReplayPath(int level) {
    return "assets/replays/slalom/" + std::to_string(level) + ".json";
  }

  // Loads the slalom scene at `level` with `unlocked` levels reached; the
  // run starts with the next frame.
  void EnterLevel(int level, int unlocked = 1) {
    SaveAt(level).SetUnlockedSlalom(unlocked);
    SceneManager::LoadScene(kSlalomSceneIndex);
    Frames(1);
    ASSERT_TRUE(manager()) << "the slalom scene did not start";
    ASSERT_TRUE(manager()->currentCar) << "no car was created";
  }
  GameManagerSlalom* manager() { return GameManagerSlalom::instance.get(); }
  CarController* car() { return manager() ? manager()->currentCar.get() : nullptr; }
  SlalomManager* gates() { return manager() ? manager()->slalomManager.get() : nullptr; }
  bool Won() { return manager() && manager()->completed && manager()->completed->activeSelf(); }
  bool Lost() { return manager() && manager()->gameOver && manager()->gameOver->activeSelf(); }
};

}  // namespace orv::gametest
