#include "ads/ad_network_bridge.h"

#include "ads_fixture.h"
#include "platform/core/debug.h"
#include "platform/core/ops.h"
#include "platform/ui/button.h"

namespace orv::testing {
namespace {

using AdNetworkBridgeTest = AdsTest;

// Runs frames until the unit has seen `count` load requests; returns the time.
double TimeOfLoad(LocalAdProvider* p, const std::string& unit, int count, double timeout = 100) {
  double until = Time::unscaledTime() + timeout;
  while (p->loadRequestCount(unit) < count && Time::unscaledTime() < until)
    Engine::RunFrame(1.0 / 60.0);
  EXPECT_EQ(p->loadRequestCount(unit), count) << unit << ": no load came";
  return Time::unscaledTime();
}

TEST_F(AdNetworkBridgeTest, FailedLoadsBackOffAndASuccessResetsTheCounter) {
  // Seconds between a failed load and the next try, after 1, 2, ... failures.
  const float kDelays[] = {2, 4, 8, 16, 32, 64, 64, 64};
  const double kFrameSlack = 2.5 * kDt;
  provider->settings().fillRate = 0;
  LogCapture log;
  AdsManager* ads = AdsManager::CreateWithBridge();
  Frames(1);
  AdNetworkBridge* bridge = ads->bridge;
  ASSERT_TRUE(bridge);

  const std::string units[] = {interstitialUnit(), rewardedUnit()};
  double last[2];
  for (int u = 0; u < 2; ++u) last[u] = TimeOfLoad(provider, units[u], 1);
  int failures = 0;
  for (float delay : kDelays) {
    ++failures;
    for (int u = 0; u < 2; ++u) {
      double next = TimeOfLoad(provider, units[u], failures + 1);
      EXPECT_NEAR(next - last[u], kLoadLatency + delay, kFrameSlack)
          << units[u] << " after failure " << failures;
      last[u] = next;
    }
  }
  EXPECT_EQ(bridge->interstitialRetryAttempt, failures);
  EXPECT_EQ(bridge->rewardedRetryAttempt, failures);
  EXPECT_TRUE(log.Contains("Interstitial failed to load with error code: NoFill"));
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load with error code: NoFill"));

  // The running load succeeds: the counters go back to 0.
  provider->settings().fillRate = 1;
  Seconds(kLoadLatency + 0.1);
  EXPECT_EQ(bridge->interstitialRetryAttempt, 0);
  EXPECT_EQ(bridge->rewardedRetryAttempt, 0);
  EXPECT_TRUE(log.Contains("Interstitial loaded"));
  EXPECT_TRUE(log.Contains("Rewarded ad loaded"));

  // After the ad is shown and dismissed the next failure waits 2 s again.
  provider->settings().fillRate = 0;
  ads->ShowInterstitialAd();
  EXPECT_TRUE(log.Contains("interstitial showingggg"));
  Seconds(kInterstitialSeconds + 0.1);
  Ops::Call(AdOverlay::kCloseOperation);
  int loads = provider->loadRequestCount(interstitialUnit());
  double reload = TimeOfLoad(provider, interstitialUnit(), loads + 1, 1);
  EXPECT_TRUE(log.Contains("Interstitial dismissed"));
  double retry = TimeOfLoad(provider, interstitialUnit(), loads + 2);
  EXPECT_NEAR(retry - reload, kLoadLatency + 2, kFrameSlack);
  EXPECT_EQ(bridge->interstitialRetryAttempt, 1);
}

TEST_F(AdNetworkBridgeTest, AShowBeforeInitialisationShowsNothingAndARewardedOneFails) {
  provider->settings().initLatency = 3;
  AdsManager* ads = AdsManager::CreateWithBridge();
  Frames(2);
  ASSERT_TRUE(ads->bridge);
  ASSERT_FALSE(provider->IsInitialized());
  RewardScreen* screen = MakeScreen("screen");
  screen->AddHandlers();
  LogCapture log;

  ads->ShowInterstitialAd();
  EXPECT_TRUE(log.Contains("interstitial is not ready"));
  EXPECT_FALSE(ads->IsRewardedReady());
  ads->ShowRewardedAd();
  EXPECT_TRUE(log.Contains("rewarded not ready"));
  Frames(2);
  EXPECT_FALSE(provider->overlay());
  EXPECT_EQ(journal, (std::vector<std::string>{"screen.failed"}));
}

TEST_F(AdNetworkBridgeTest, AFacadeWithoutABridgeShowsNothingAndFailsARewardedRequest) {
  AdsManager* ads = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  Frames(1);
  EXPECT_FALSE(ads->bridge);
  MakeScreen("screen")->AddHandlers();
  ads->ShowInterstitialAd();
  EXPECT_FALSE(ads->IsRewardedReady());
  ads->ShowRewardedAd();
  Frames(1);
  EXPECT_FALSE(provider->overlay());
  EXPECT_EQ(journal, (std::vector<std::string>{"screen.failed"}));
}

TEST_F(AdNetworkBridgeTest, ARewardComesOnlyAfterTheCountdownOnUnscaledTimeAndBeforeTheClose) {
  StartAds();
  MakeScreen("screen")->AddHandlers();
  LogCapture log;
  Time::SetTimeScale(0);  // a paused game still plays its ad
  ASSERT_TRUE(Ops::Call("Ads.ShowRewardedAd"));
  EXPECT_TRUE(log.Contains("rewarded showing.."));
  Seconds(kRewardedSeconds - 0.2);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(log.Contains("Rewarded ad displayed"));
  GameObject* close = GameObject::Find("AdOverlay/Panel/Close");
  EXPECT_FALSE(close) << "the close button shows only once the countdown is over";

  Seconds(0.3);
  EXPECT_EQ(journal, (std::vector<std::string>{"screen.reward"}));
  EXPECT_TRUE(log.Contains("Rewarded ad received reward"));
  close = GameObject::Find("AdOverlay/Panel/Close");
  ASSERT_TRUE(close);
  close->GetComponent<Button>()->Press();
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"screen.reward", "screen.close"}));
  EXPECT_TRUE(log.Contains("Rewarded ad dismissed"));

  // The next ad loads at once.
  Seconds(kLoadLatency + 0.1);
  EXPECT_TRUE(AdsManager::instance->IsRewardedReady());
}

TEST_F(AdNetworkBridgeTest, ARewardedAdThatFailsToDisplayReportsFailureAndLoadsAgain) {
  AdsManager* ads = StartAds();
  provider->settings().displayFailRate = 1;
  MakeScreen("screen")->AddHandlers();
  LogCapture log;
  ads->ShowRewardedAd();
  Frames(1);
  EXPECT_FALSE(provider->overlay());
  EXPECT_EQ(journal, (std::vector<std::string>{"screen.failed"}));
  EXPECT_TRUE(log.Contains("Rewarded ad failed to display with error code: DisplayFailed"));
  Seconds(kLoadLatency + 0.1);
  EXPECT_TRUE(ads->IsRewardedReady());
  EXPECT_EQ(ads->bridge->rewardedRetryAttempt, 0);
}

}  // namespace
}  // namespace orv::testing
