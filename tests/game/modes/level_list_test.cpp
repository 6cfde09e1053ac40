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
  LevelButton* Level(int n, const std::string& list = "ParkingLevels") {
    GameObject* go = GameObject::Find("Canvas/" + list + "/View/Content/" + std::to_string(n));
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

TEST_F(LevelListTest, EachModeListFollowsItsOwnCounterAndOpensItsOwnScene) {
  struct Case {
    const char* list;
    const char* openOp;
    int scene;
    int reached;
  } cases[] = {{"SlalomLevels", "LevelList.OpenSlalom", 2, 4},
               {"StuntLevels", "LevelList.OpenStunt", 7, 6},
               {"DriftLevels", "LevelList.OpenDrift", 3, 5}};
  for (const Case& c : cases) {
    SetUp();
    PlayerPrefs::SetInt("firstCar", 1);
    EnterMenu();
    SaveManager::instance->SetUnlockedParking(9);
    SaveManager::instance->SetUnlockedSlalom(c.scene == 2 ? c.reached : 1);
    SaveManager::instance->SetUnlockedStunt(c.scene == 7 ? c.reached : 1);
    SaveManager::instance->SetUnlockedDrift(c.scene == 3 ? c.reached : 1);
    Ops::Call("Menu.Play");
    Seconds(0.6);
    Ops::Call(c.openOp);
    Seconds(0.6);
    ASSERT_NE(Level(1, c.list), nullptr) << c.list;
    EXPECT_TRUE(GameObject::Find(std::string("Canvas/") + c.list)->activeInHierarchy()) << c.list;
    EXPECT_FALSE(Level(c.reached, c.list)->lockImg->gameObject()->activeSelf()) << c.list;
    EXPECT_TRUE(Level(c.reached + 1, c.list)->lockImg->gameObject()->activeSelf()) << c.list;
    EXPECT_TRUE(Level(c.reached - 1, c.list)->tickImg->gameObject()->activeSelf()) << c.list;

    Tap(Level(c.reached + 1, c.list)->gameObject());  // locked
    EXPECT_EQ(SaveManager::instance->selectedLevel, 1) << c.list;
    Tap(Level(2, c.list)->gameObject());
    EXPECT_EQ(SaveManager::instance->selectedLevel, 2) << c.list;
    ASSERT_TRUE(WaitForScene(c.scene)) << c.list;
    TearDown();
  }
}

}  // namespace
}  // namespace orv::gametest
