#pragma once
// The only code that talks to the ad SDK. It initialises the SDK, keeps one
// interstitial and one rewarded ad loaded, retries failed loads after 2, 4, 8,
// 16, 32 and then 64 seconds (unscaled, so loading goes on while the game is
// paused), and reports a rewarded ad's outcome to the facade.
#include <string>

#include "platform/ads/ad_build_settings.h"
#include "platform/ads/ad_types.h"
#include "platform/core/component.h"

namespace orv {

class AdSdk;

class AdNetworkBridge : public Component {
 public:
  static constexpr const char* kObjectName = "AdNetworkBridge";

  const std::string sdkKey = AdBuildSettings::kSdkKey;
  const std::string InterstitialAdUnitId = AdBuildSettings::kInterstitialAdUnitId;
  const std::string RewardedAdUnitId = AdBuildSettings::kRewardedAdUnitId;
  int interstitialRetryAttempt = 0;  // consecutive failed interstitial loads
  int rewardedRetryAttempt = 0;      // consecutive failed rewarded loads

  // Seconds before the next load after `attempts` consecutive failures.
  static float RetryDelay(int attempts);

  void Start() override;
  void OnDestroy() override;

  void InitializeInterstitialAds();
  void LoadInterstitial();
  void ShowInterstitial();
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void ShowRewardedAd();
  bool IsRewardedReady();

  // Ad SDK events.
  void OnSdkInitializedEvent();
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo,
                                        const AdInfo& adInfo);
  void OnInterstitialDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo,
                                        const AdInfo& adInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                       const AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

 private:
  Routine LoadAfter(float seconds, void (AdNetworkBridge::*load)());
  void Unregister();

  AdSdk* sdk_ = nullptr;  // the SDK this bridge registered with
  bool interstitialRegistered_ = false;
  bool rewardedRegistered_ = false;
};

}  // namespace orv
