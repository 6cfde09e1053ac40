// The engine-sound screen of the real menu: auditioning, buying, renting by a
// rewarded ad, the rev counter's needle, and the fitted pack on the road.
#include <cmath>
#include <string>

#include "core/save_manager.h"
#include "game/garage/menu_fixture.h"
#include "garage/engine_sound_menu.h"
#include "garage/rev_simulator.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/transform.h"
#include "platform/sound/engine_sound_source.h"
#include "support/local_ads.h"
#include "vehicle/car_audio.h"

namespace orv::gametest {
namespace {

class EngineSoundMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PlayerPrefs::SetInt("firstCar", 1);
  }
  void OpenScreen() {
    EnterMenu();
    ASSERT_TRUE(Ops::Call("Menu.OpenEngineSound"));
    Seconds(0.5);
    ASSERT_TRUE(EngineSoundMenu::instance);
  }
  EngineSoundMenu& es() { return *EngineSoundMenu::instance.get(); }
  CarDataSlots& car() { return SaveManager::instance->carData->carDatas[0]; }
  SaveManager& save() { return *SaveManager::instance.get(); }
  bool Sounding(int pack) {
    for (int i = 0; i < static_cast<int>(es().allChildren.size()); ++i)
      if (es().allChildren[i]->isActiveAndEnabled() != (i == pack)) return false;
    return es().allChildren[pack]->playing();
  }
};

TEST_F(EngineSoundMenuTest, AnUnownedPackIsHeardButNotFittedAndBuyingItWithExactlyThePriceLeavesNothing) {
  OpenScreen();
  ASSERT_EQ(es().allChildren.size(), 6u);
  EXPECT_TRUE(Sounding(0));
  EXPECT_FALSE(es().buyButton->gameObject()->activeSelf());

  ASSERT_TRUE(Ops::Call("EngineSoundMenu.ChangeCarSound", 2));
  Frames(2);
  EXPECT_TRUE(Sounding(2));
  EXPECT_EQ(car().es, 0) << "only heard, not fitted";
  EXPECT_TRUE(es().buyButton->gameObject()->activeSelf());
  EXPECT_EQ(es().priceText->text, "3,000");
  EXPECT_EQ(es().carSoundButtons[2]->color, EngineSoundMenu::kSelectedColor);

  save().SetPlayerMoney(2999);
  es().BuyES();
  EXPECT_EQ(save().PlayerMoney(), 2999) << "too little money buys nothing";
  EXPECT_FALSE(car().engineSounds[2]);

  save().SetPlayerMoney(3000);
  ASSERT_TRUE(Ops::Call("EngineSoundMenu.BuyES"));
  EXPECT_EQ(save().PlayerMoney(), 0);
  EXPECT_TRUE(car().engineSounds[2]);
  EXPECT_EQ(car().es, 2);
  EXPECT_FALSE(es().buyButton->gameObject()->activeSelf());
  EXPECT_TRUE(es().carSoundTicks[2]->activeSelf());
  EXPECT_FALSE(es().carSoundLocks[2]->activeSelf());
  EXPECT_FALSE(es().carSoundTicks[0]->activeSelf());
  // Both records were written: a new visit still has the pack and no money.
  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_TRUE(car().engineSounds[2]);
  EXPECT_EQ(car().es, 2);
  EXPECT_EQ(save().PlayerMoney(), 0);
}

TEST_F(EngineSoundMenuTest, ARentedPackIsFittedForTheVisitOnly) {
  LocalAdProvider* ads = test::InstallQuickLocalAds();
  OpenScreen();
  Seconds(0.5);  // the rewarded ad loads
  ASSERT_TRUE(Ops::Call("EngineSoundMenu.ChangeCarSound", 4));
  ASSERT_TRUE(Ops::Call("EngineSoundMenu.RentES"));
  Frames(1);
  ASSERT_TRUE(ads->overlay());
  Seconds(1.2);
  ads->overlay()->Close();
  Frames(2);
  EXPECT_EQ(car().es, 4);
  EXPECT_FALSE(car().engineSounds[4]) << "rented, not owned";
  EXPECT_TRUE(es().carSoundTicks[4]->activeSelf());
  EXPECT_FALSE(es().carSoundLocks[4]->activeSelf());
  // Elsewhere and back again in the same visit: fitted with no buy or rent.
  es().ChangeCarSound(0);
  es().ChangeCarSound(4);
  EXPECT_EQ(car().es, 4);
  EXPECT_FALSE(es().rentButton->gameObject()->activeSelf());
  AdSdk::Install(nullptr);
  // The rent lasts for the drive; the next menu visit puts an owned pack back.
  menu()->SelectMode(1);
  ASSERT_TRUE(WaitForScene(1));
  Seconds(0.5);
  ASSERT_TRUE(FindObjectOfType<CarAudio>());
  EXPECT_EQ(FindObjectOfType<CarAudio>()->enginePack, 4);
  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_EQ(car().es, 0);
}

TEST_F(EngineSoundMenuTest, TheNeedleAndTheSliderFollowTheRevs) {
  OpenScreen();
  RevSimulator* rev = es().revSimulator();
  ASSERT_TRUE(rev);
  struct Case {
    float revs, angle;
  };
  for (Case c : {Case{800, -20}, Case{4000, -100}, Case{8000, -200}}) {
    SCOPED_TRACE(c.revs);
    rev->riseRate = rev->fallRate = 0;
    rev->currentRevs = c.revs;
    Frames(1);
    float z = es().RPMNeedle->eulerAngles().z;
    float diff = std::remainder(z - c.angle, 360.0f);
    EXPECT_NEAR(diff, 0, 0.01f);
    EXPECT_FLOAT_EQ(es().rpmSlider->value(), c.revs);
    EXPECT_FLOAT_EQ(es().allChildren[0]->synth().currentRevs(), c.revs);
  }
  // Held, the revs climb; let go, they fall back to idle.
  rev->riseRate = 5200;
  rev->fallRate = 3800;
  rev->currentRevs = 800;
  es().UpdateGasPedal(true);
  Seconds(0.5);
  EXPECT_GT(rev->currentRevs, 3000);
  EXPECT_TRUE(es().allChildren[0]->synth().gasPedal() > 0);
  es().UpdateGasPedal(false);
  Seconds(3);
  EXPECT_FLOAT_EQ(rev->currentRevs, 800);
}

TEST_F(EngineSoundMenuTest, TheFittedPackIsTheOneHeardInADrivingScene) {
  for (int pack : {0, 3, 5}) {
    SCOPED_TRACE(pack);
    OpenScreen();
    car().engineSounds[pack] = true;
    es().ChangeCarSound(pack);
    es().BuyES();  // owned already: nothing to pay, the record carries the pack
    menu()->SelectMode(1);
    ASSERT_TRUE(WaitForScene(1));
    Seconds(1);
    CarAudio* audio = FindObjectOfType<CarAudio>();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->enginePack, pack);
    EXPECT_TRUE(audio->enginePlaying());
    SceneManager::LoadScene(0);
    Frames(2);
  }
}

}  // namespace
}  // namespace orv::gametest
