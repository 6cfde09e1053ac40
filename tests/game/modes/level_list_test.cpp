// The menu's parking level list as a player uses it: locks beyond the level
// reached, ticks below it, and a replay that leaves the progress alone.
#include "content/level_list_panel.h"
#include "core/save_manager.h"
#include "game/garage/menu_fixture.h"
#include "modes/level_button.h"
#include "platform/core/input.h"
#include "platform/core/prefs.h"
#include "platform/ui/canvas.h"

namespace orv::gametest {
namespace {

class LevelListTest : public MenuTest {
 protected:
  LevelButton* Level(int n) {
    GameObject* go = GameObject::Find("Canvas/ParkingLevels/View/Content/" + std::to_string(n));
    return go ? go->GetComponent<LevelButton>() : nullptr;
  }
  void Tap(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    Canvas* c = go->GetComponentInParent<Canvas>();
    Vector2 px = c->CanvasToScreen(rt->canvasCenter());
    Input::PointerDown(1, px);
    Frames(1);
    Input::PointerUp(1);
    Frames(1);
  }
};

TEST_F(LevelListTest, LocksAndTicksFollowTheLevelReachedAndReplayingKeepsTheCounter) {
  PlayerPrefs::SetInt("firstCar", 1);
  EnterMenu();
  SaveManager::instance->SetUnlockedParking(7);
  Ops::Call("Menu.Play");
  Seconds(0.6);
  Ops::Call("LevelList.Open");
  Seconds(0.6);
  struct Case {
    int level;
    bool locked, ticked;
  };
  for (Case c : {Case{1, false, true}, Case{6, false, true}, Case{7, false, false},
                 Case{8, true, false}, Case{22, true, false}}) {
    LevelButton* b = Level(c.level);
    ASSERT_NE(b, nullptr) << c.level;
    EXPECT_EQ(b->lockImg->gameObject()->activeSelf(), c.locked) << c.level;
    EXPECT_EQ(b->tickImg->gameObject()->activeSelf(), c.ticked) << c.level;
    EXPECT_EQ(b->btn->interactable, !c.locked) << c.level;
  }
  Tap(Level(8)->gameObject());  // locked: nothing happens
  EXPECT_EQ(SaveManager::instance->selectedLevel, 1);

  Tap(Level(3)->gameObject());
  EXPECT_EQ(SaveManager::instance->selectedLevel, 3);
  ASSERT_TRUE(WaitForScene(1));
  EXPECT_EQ(SaveManager::instance->UnlockedParking(), 7);
}

}  // namespace
}  // namespace orv::gametest
