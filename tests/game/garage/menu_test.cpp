#include <gtest/gtest.h>

#include <functional>

#include "core/const.h"
#include "game/garage/menu_fixture.h"
#include "garage/car_adjustments.h"
#include "garage/menu_car.h"
#include "platform/core/application.h"
#include "platform/core/ops.h"
#include "platform/save/save_game_store.h"
#include "platform/sound/audio_source.h"
#include "platform/ui/image.h"
#include "settings/sound_manager.h"
#include "support/local_ads.h"

namespace orv::gametest {
namespace {

void StoreProgress(const std::string& folder, const GameData& d) {
  SaveGameStore s(folder);
  s.SetEncoding(true, Const::ENCODE_PASSWORD);
  ASSERT_TRUE(s.Save(Const::GAME_DATA_FILE, d));
}

TEST_F(MenuTest, FirstStartShowsTheFirstCarScreenOverAnOpaqueBackdrop) {
  EnterMenu();
  EXPECT_EQ(Time::targetFrameRate(), 30);
  EXPECT_NE(GameObject::Find("BuyFirstCar"), nullptr);
  Seconds(0.5);
  ASSERT_TRUE(ui().blueBackground->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(ui().blueBackground->GetComponent<Image>()->color.a, 1.0f);
  EXPECT_EQ(GameObject::Find("Canvas/Top/Money")->GetComponent<Text>()->text, "0");
  EXPECT_TRUE(SaveFiles().empty());
}

TEST_F(MenuTest, WithAFirstCarTakenTheMenuShowsTheStoredProgress) {
  PlayerPrefs::SetInt("firstCar", 1);
  GameData d = GameData::FirstRun();
  d.playerMoney = 15300;
  d.unlockedParking = 3;
  d.unlockedSlalom = 4;
  d.unlockedDrift = 5;
  d.unlockedStunt = 6;
  StoreProgress(dir.path(), d);
  EnterMenu();
  EXPECT_EQ(GameObject::Find("BuyFirstCar"), nullptr);
  EXPECT_FALSE(ui().blueBackground->gameObject()->activeSelf());
  EXPECT_EQ(GameObject::Find("Canvas/Top/Money")->GetComponent<Text>()->text, "15,300");
  EXPECT_EQ(ui().processParking->text, "3");
  EXPECT_EQ(ui().processSlalom->text, "4");
  EXPECT_EQ(ui().processDrift->text, "5");
  EXPECT_EQ(ui().processStunt->text, "6");
}

TEST_F(MenuTest, SelectModeSetsTheLevelWritesBothRecordsAndLoadsBehindTheBar) {
  struct Case {
    int mode;
    int expectedLevel;
  };
  // Counters: parking 4, slalom 6, drift 12, stunt 3; selectedLevel starts at 9.
  const Case cases[] = {{1, 4}, {2, 6}, {3, 12}, {7, 3}, {5, 9}, {4, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Engine::Reset();
    for (const auto& f : dir.Files()) std::filesystem::remove(dir / f);
    GameData d = GameData::FirstRun();
    d.unlockedParking = 4;
    d.unlockedSlalom = 6;
    d.unlockedDrift = 12;
    d.unlockedStunt = 3;
    StoreProgress(dir.path(), d);
    std::filesystem::remove(dir / "gd.bak");
    EnterMenu();
    SaveManager* save = SaveManager::instance.get();
    save->selectedLevel = 9;
    std::filesystem::remove(dir / "gd");
    ASSERT_TRUE(SaveFiles().empty());

    ASSERT_TRUE(Ops::Call("Menu.SelectMode", c.mode));
    EXPECT_EQ(save->selectedLevel, c.expectedLevel);
    EXPECT_TRUE(ui().loading->activeSelf());
    EXPECT_EQ(SaveFiles(), (std::vector<std::string>{"gd", "cd"}));
    float lastFill = 0;
    int frames = 0;
    while (UIManager::instance && frames++ < 300) {
      float fill = ui().loadingImg->fillAmount;
      EXPECT_GE(fill, lastFill);
      lastFill = fill;
      Frames(1);
    }
    EXPECT_GT(lastFill, 0.0f) << "the bar moved while the scene was built";
    ASSERT_TRUE(WaitForScene(c.mode));
    EXPECT_EQ(SaveManager::instance.get(), save) << "the save manager survives the load";
    EXPECT_EQ(save->selectedLevel, c.expectedLevel);
  }
}

TEST_F(MenuTest, BigPanelsOpenOverTheirBackdropAndCloseAgain) {
  struct Case {
    const char* open;
    const char* close;
    Ref<RectTransform> UIManager::*panel;
    Ref<RectTransform> UIManager::*backdrop;
    int interstitials;
  };
  const Case cases[] = {
      {"Menu.Play", "Menu.BackPlay", &UIManager::gameMode, &UIManager::blueBackground, 1},
      {"Menu.Settings", "Menu.BackSettings", &UIManager::settings, &UIManager::blueBackground, 1},
      {"Menu.Gift", "Menu.BackGift", &UIManager::gift, &UIManager::blueBackground, 1},
      {"Menu.GooglePlay", "Menu.BackGoogle", &UIManager::googlePlay, &UIManager::blueBackground, 0},
      {"Menu.SkillLevel", "Menu.BackSkillLevel", &UIManager::skillLevel, &UIManager::blueBackground,
       0},
  };
  PlayerPrefs::SetInt("firstCar", 1);
  // The real ad facade of the menu scene over the local provider.
  LocalAdProvider* ads = test::InstallQuickLocalAds();
  EnterMenu();
  Seconds(0.5);  // the first loads come in
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    RectTransform* panel = ui().*(c.panel);
    GameObject* backdrop = (ui().*(c.backdrop))->gameObject();
    ASSERT_TRUE(Ops::Call(c.open));
    Seconds(0.7);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_NEAR(panel->anchoredPosition.y, 0, 0.01f);
    ASSERT_FALSE(ads->overlay()) << "opening a panel shows no ad";
    ASSERT_TRUE(Ops::Call(c.close));
    Seconds(0.7);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(backdrop->activeSelf());
    AdOverlay* shown = ads->overlay();
    EXPECT_EQ(shown && shown->format() == AdFormat::Interstitial, c.interstitials == 1);
    if (shown) {
      Seconds(0.5);  // the countdown ends, the player closes it, the next one loads
      shown->Close();
      Seconds(0.5);
      EXPECT_FALSE(ads->overlay());
    }
  }
  AdSdk::Install(nullptr);
}

TEST_F(MenuTest, LeavingTheCustomisePanelWritesThePerCarRecordEvenUnchanged) {
  PlayerPrefs::SetInt("firstCar", 1);
  EnterMenu();
  menu()->CustomizeMenu();
  Seconds(0.6);
  EXPECT_TRUE(ui().customize->gameObject()->activeSelf());
  EXPECT_FALSE(ui().downMenu->gameObject()->activeSelf());
  EXPECT_TRUE(ui().openDoor->gameObject()->activeSelf());
  EXPECT_TRUE(SaveFiles().empty());
  // Doors left open close with the panel.
  CarAdjustments* adjust = CarAdjustments::instance.get();
  ASSERT_TRUE(adjust && adjust->car && adjust->car->doorL);
  adjust->OpenDoors();
  Seconds(1.2);
  ASSERT_NEAR(adjust->car->doorL->transform().localEulerAngles().y, 36, 0.01f);
  menu()->BackCustomize();
  Seconds(1.2);
  EXPECT_EQ(SaveFiles(), std::vector<std::string>{"cd"});
  EXPECT_NEAR(Mathf::DeltaAngle(0, adjust->car->doorL->transform().localEulerAngles().y), 0, 0.01f);
  EXPECT_TRUE(ui().downMenu->gameObject()->activeSelf());
  EXPECT_FALSE(ui().customize->gameObject()->activeSelf());
  EXPECT_FALSE(ui().openDoor->gameObject()->activeSelf());
}

TEST_F(MenuTest, TheEngineSoundScreenStopsTheMusicAndLeavesItStopped) {
  PlayerPrefs::SetInt("firstCar", 1);
  EnterMenu();
  SoundManager* sound = SoundManager::instance.get();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->musicSource->isPlaying()) << "the menu starts its music";
  menu()->OpenEngineSound();
  Seconds(0.5);
  EXPECT_TRUE(menu()->engineSoundController->activeSelf());
  EXPECT_FALSE(sound->musicSource->isPlaying());
  EXPECT_FALSE(ui().topMain->gameObject()->activeSelf());
  EXPECT_TRUE(ui().topES->gameObject()->activeSelf());
  menu()->BackEngineSound();
  Seconds(0.5);
  EXPECT_FALSE(menu()->engineSoundController->activeSelf());
  EXPECT_FALSE(sound->musicSource->isPlaying());
  EXPECT_TRUE(ui().topMain->gameObject()->activeSelf());
}

TEST_F(MenuTest, ButtonsPlayTheClickAndTheLinkOpensWithout) {
  PlayerPrefs::SetInt("firstCar", 1);
  EnterMenu();
  AudioSource* sfx = SoundManager::instance->sfxSource;
  std::vector<std::string> opened;
  Application::hooks().openURL = [&opened](const std::string& u) { opened.push_back(u); };
  menu()->OtherGames();
  EXPECT_EQ(sfx->activeOneShots(), 0);
  EXPECT_EQ(opened, std::vector<std::string>{menu()->moreGames});
  ASSERT_TRUE(Ops::Call("Menu.Play"));
  EXPECT_EQ(sfx->activeOneShots(), 1);
  Application::hooks().openURL = nullptr;
}

TEST_F(MenuTest, ReturningFromADriveDropsARentedPartAndKeepsOneSaveManager) {
  PlayerPrefs::SetInt("firstCar", 1);
  EnterMenu();
  SaveManager* save = SaveManager::instance.get();
  save->carData->carDatas[0].rm = 4;  // rented, not owned
  menu()->SelectMode(1);
  ASSERT_TRUE(WaitForScene(1));
  EXPECT_EQ(save->carData->carDatas[0].rm, 4) << "the rent lasts for the drive";
  ASSERT_TRUE(Ops::Call("ReturnToMenu.MainMenu"));
  ASSERT_TRUE(WaitForScene(0));
  Frames(2);
  EXPECT_EQ(SaveManager::instance.get(), save);
  EXPECT_EQ(FindObjectsOfType<SaveManager>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(save->carData->carDatas[0].rm, 0);
}

TEST_F(MenuTest, LowMemoryUnloadsUnusedAssets) {
  EnterMenu();
  int unloads = 0;
  Resources::unloadHandlers().push_back([&unloads] { ++unloads; });
  Application::lowMemory().Raise();
  EXPECT_EQ(unloads, 1);
  Resources::unloadHandlers().pop_back();
}

TEST_F(MenuTest, EveryModeSceneLeadsBackToTheMenu) {
  for (int index : {1, 2, 3, 4, 5, 7, 8}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(SceneManager::IsRegistered(index));
    SceneManager::LoadScene(index);
    Frames(2);
    ASSERT_EQ(SceneManager::GetActiveScene()->buildIndex(), index);
    ASSERT_TRUE(Ops::Call("ReturnToMenu.MainMenu"));
    ASSERT_TRUE(WaitForScene(0));
  }
  EXPECT_EQ(SceneManager::BuildIndexOf("Drift"), 3);
  EXPECT_EQ(SceneManager::BuildIndexOf("Multi"), 8);
  EXPECT_FALSE(SceneManager::IsRegistered(6));
}

}  // namespace
}  // namespace orv::gametest
