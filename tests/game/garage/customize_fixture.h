#pragma once
// The real menu scene with a first car already taken, a quick local ad
// provider, and helpers to reach the garage controller and its panels.
#include <memory>

#include "ads/ads_manager.h"
#include "core/save_manager.h"
#include "game/garage/menu_fixture.h"
#include "garage/customize.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/local_ad_catalogue.h"
#include "platform/ads/local_ad_provider.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"

namespace orv::gametest {

class CustomizeTest : public MenuTest {
 protected:
  static constexpr float kRewardedSeconds = 2;

  void SetUp() override {
    MenuTest::SetUp();
    ClearAdLists();
    LocalAdCatalogue cat = LocalAdCatalogue::Default();
    cat.settings.initLatency = 0;
    cat.settings.loadLatency = 0.2f;
    cat.settings.rewardedSeconds = kRewardedSeconds;
    auto p = std::make_unique<LocalAdProvider>(cat);
    provider = p.get();
    AdSdk::Install(std::move(p));
    AdsManager::RegisterOperations();
    PlayerPrefs::SetInt("firstCar", 1);
  }
  void TearDown() override {
    MenuTest::TearDown();
    AdSdk::Install(nullptr);
    ClearAdLists();
    Customize::OnPartLockAction.Clear();
  }
  static void ClearAdLists() {
    AdsManager::OnRewardUserAction.Clear();
    AdsManager::OnRewardedFailedAction.Clear();
    AdsManager::OnRewardedClose.Clear();
  }

  // Enters the menu and waits until the ads are loaded.
  void EnterGarage() {
    EnterMenu();
    Seconds(0.5);
    ASSERT_TRUE(Customize::instance) << "the menu scene has no garage controller";
  }
  Customize& garage() { return *Customize::instance.get(); }
  SaveManager& save() { return *SaveManager::instance.get(); }
  CarDataSlots& car() { return SaveManager::LiveCarData().carDatas[0]; }
  bool Active(RectTransform* r) { return r && r->gameObject()->activeInHierarchy(); }
  bool BuyShown() { return Active(ui().buyPart); }

  // Watches the rewarded ad on screen to its end and closes it.
  void WatchAd() {
    Seconds(kRewardedSeconds + 0.2);
    ASSERT_TRUE(provider->overlay());
    Ops::Call(AdOverlay::kCloseOperation);
    Frames(2);
  }

  LocalAdProvider* provider = nullptr;
};

}  // namespace orv::gametest
