#pragma once
// A fresh engine, a fresh local ad provider with quick settings, and empty
// reward lists for every test.
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_network_bridge.h"
#include "ads/ads_manager.h"
#include "platform/ads/local_ad_provider.h"
#include "platform/core/ops.h"
#include "support/ui_fixture.h"

namespace orv::testing {

// A screen asking for a rewarded ad; writes down which of its handlers ran.
class RewardScreen : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string id = "screen";

  void AddHandlers() {
    AdsManager::OnRewardUserAction.Add(this, &RewardScreen::OnReward);
    AdsManager::OnRewardedFailedAction.Add(this, &RewardScreen::OnFailed);
    AdsManager::OnRewardedClose.Add(this, &RewardScreen::OnClose);
  }
  void RemoveHandlers() {
    AdsManager::OnRewardUserAction.Remove(this, &RewardScreen::OnReward);
    AdsManager::OnRewardedFailedAction.Remove(this, &RewardScreen::OnFailed);
    AdsManager::OnRewardedClose.Remove(this, &RewardScreen::OnClose);
  }
  void OnReward() { journal->push_back(id + ".reward"); }
  void OnFailed() { journal->push_back(id + ".failed"); }
  void OnClose() { journal->push_back(id + ".close"); }
};

class AdsTest : public UiTest {
 protected:
  static constexpr float kLoadLatency = 0.5f;
  static constexpr float kRewardedSeconds = 4;
  static constexpr float kInterstitialSeconds = 2;

  void SetUp() override {
    UiTest::SetUp();
    ClearLists();
    LocalAdCatalogue cat = LocalAdCatalogue::Default();
    cat.settings.initLatency = 0;
    cat.settings.loadLatency = kLoadLatency;
    cat.settings.rewardedSeconds = kRewardedSeconds;
    cat.settings.interstitialSeconds = kInterstitialSeconds;
    auto p = std::make_unique<LocalAdProvider>(cat);
    provider = p.get();
    AdSdk::Install(std::move(p));
    AdsManager::RegisterOperations();
  }
  void TearDown() override {
    UiTest::TearDown();
    AdSdk::Install(nullptr);
    ClearLists();
  }
  static void ClearLists() {
    AdsManager::OnRewardUserAction.Clear();
    AdsManager::OnRewardedFailedAction.Clear();
    AdsManager::OnRewardedClose.Clear();
  }

  // The facade with its bridge, started, with both ads loaded.
  AdsManager* StartAds() {
    AdsManager* ads = AdsManager::CreateWithBridge();
    Seconds(kLoadLatency + 0.1);
    EXPECT_TRUE(ads->IsRewardedReady());
    return ads;
  }
  RewardScreen* MakeScreen(const std::string& id) {
    auto* s = GameObject::Create(id)->AddComponent<RewardScreen>();
    s->journal = &journal;
    s->id = id;
    return s;
  }
  // Watches a shown rewarded ad to its end and closes it.
  void WatchAndClose() {
    Seconds(kRewardedSeconds + 0.1);
    ASSERT_TRUE(provider->overlay());
    ASSERT_TRUE(provider->overlay()->countdownComplete());
    Ops::Call(AdOverlay::kCloseOperation);
    Frames(2);
  }
  const std::string& rewardedUnit() const {
    static const std::string unit = AdBuildSettings::kRewardedAdUnitId;
    return unit;
  }
  const std::string& interstitialUnit() const {
    static const std::string unit = AdBuildSettings::kInterstitialAdUnitId;
    return unit;
  }

  LocalAdProvider* provider = nullptr;
  std::vector<std::string> journal;
};

}  // namespace orv::testing
