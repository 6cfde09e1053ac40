#pragma once
// The real menu scene, loaded into a fresh engine.
#include "content/menu_scene.h"
#include "game/core/game_fixture.h"
#include "garage/menu.h"
#include "garage/ui_manager.h"
#include "platform/core/scene.h"

namespace orv::gametest {

class MenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterMenuScene();
  }
  // Loads build index 0 and runs its first frames.
  void EnterMenu() {
    SceneManager::LoadScene(0);
    Frames(2);
    ASSERT_TRUE(UIManager::instance) << "the menu scene did not build";
  }
  Menu* menu() { return FindObjectOfType<Menu>(); }
  UIManager& ui() { return *UIManager::instance.get(); }
  // Runs frames until the active scene has the build index, at most `seconds`.
  bool WaitForScene(int index, double seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (SceneManager::GetActiveScene()->buildIndex() == index) return true;
      Frames(1);
    }
    return SceneManager::GetActiveScene()->buildIndex() == index;
  }
};

}  // namespace orv::gametest
