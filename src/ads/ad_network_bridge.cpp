#include "ads/ad_network_bridge.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"

namespace orv {

float AdNetworkBridge::RetryDelay(int attempts) {
  return static_cast<float>(std::pow(2.0, std::min(6, attempts)));
}

void AdNetworkBridge::Start() {
  // A facade that destroys itself as a duplicate takes its bridge along; that
  // bridge must not start a second load cycle on the shared SDK.
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (g->destroyRequested()) return;
  sdk_ = &AdSdk::current();
  sdk_->OnSdkInitializedEvent.Add(this, &AdNetworkBridge::OnSdkInitializedEvent);
  sdk_->SetSdkKey(sdkKey);
  sdk_->InitializeSdk();
}

void AdNetworkBridge::OnDestroy() { Unregister(); }

void AdNetworkBridge::Unregister() {
  if (!sdk_ || sdk_ != AdSdk::installed()) return;
  sdk_->OnSdkInitializedEvent.Remove(this, &AdNetworkBridge::OnSdkInitializedEvent);
  AdFormatEvents& i = sdk_->Interstitial;
  i.OnAdLoadedEvent.Remove(this, &AdNetworkBridge::OnInterstitialLoadedEvent);
  i.OnAdLoadFailedEvent.Remove(this, &AdNetworkBridge::OnInterstitialFailedEvent);
  i.OnAdDisplayFailedEvent.Remove(this, &AdNetworkBridge::InterstitialFailedToDisplayEvent);
  i.OnAdHiddenEvent.Remove(this, &AdNetworkBridge::OnInterstitialDismissedEvent);
  i.OnAdRevenuePaidEvent.Remove(this, &AdNetworkBridge::OnInterstitialRevenuePaidEvent);
  AdFormatEvents& r = sdk_->Rewarded;
  r.OnAdLoadedEvent.Remove(this, &AdNetworkBridge::OnRewardedAdLoadedEvent);
  r.OnAdLoadFailedEvent.Remove(this, &AdNetworkBridge::OnRewardedAdFailedEvent);
  r.OnAdDisplayFailedEvent.Remove(this, &AdNetworkBridge::OnRewardedAdFailedToDisplayEvent);
  r.OnAdDisplayedEvent.Remove(this, &AdNetworkBridge::OnRewardedAdDisplayedEvent);
  r.OnAdClickedEvent.Remove(this, &AdNetworkBridge::OnRewardedAdClickedEvent);
  r.OnAdHiddenEvent.Remove(this, &AdNetworkBridge::OnRewardedAdDismissedEvent);
  r.OnAdReceivedRewardEvent.Remove(this, &AdNetworkBridge::OnRewardedAdReceivedRewardEvent);
  r.OnAdRevenuePaidEvent.Remove(this, &AdNetworkBridge::OnRewardedAdRevenuePaidEvent);
  sdk_ = nullptr;
}

void AdNetworkBridge::OnSdkInitializedEvent() {
  Debug::Log("Ad SDK initialized");
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

// ---- interstitial -------------------------------------------------------------

void AdNetworkBridge::InitializeInterstitialAds() {
  // The SDK reports its initialisation again to every later InitializeSdk;
  // the handlers go in once.
  if (!interstitialRegistered_) {
    interstitialRegistered_ = true;
    AdFormatEvents& e = sdk_->Interstitial;
    e.OnAdLoadedEvent.Add(this, &AdNetworkBridge::OnInterstitialLoadedEvent);
    e.OnAdLoadFailedEvent.Add(this, &AdNetworkBridge::OnInterstitialFailedEvent);
    e.OnAdDisplayFailedEvent.Add(this, &AdNetworkBridge::InterstitialFailedToDisplayEvent);
    e.OnAdHiddenEvent.Add(this, &AdNetworkBridge::OnInterstitialDismissedEvent);
    e.OnAdRevenuePaidEvent.Add(this, &AdNetworkBridge::OnInterstitialRevenuePaidEvent);
  }
  LoadInterstitial();
}

void AdNetworkBridge::LoadInterstitial() {
  Debug::Log("interstitial loading");
  if (sdk_) sdk_->LoadInterstitial(InterstitialAdUnitId);
}

void AdNetworkBridge::ShowInterstitial() {
  if (sdk_ && sdk_->IsInterstitialReady(InterstitialAdUnitId)) {
    Debug::Log("interstitial showingggg");
    sdk_->ShowInterstitial(InterstitialAdUnitId);
  } else {
    Debug::Log("interstitial is not ready");
  }
}

void AdNetworkBridge::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
  Debug::Log("Interstitial loaded");
  interstitialRetryAttempt = 0;
}

void AdNetworkBridge::OnInterstitialFailedEvent(const std::string&, const AdErrorInfo& error) {
  interstitialRetryAttempt++;
  float delay = RetryDelay(interstitialRetryAttempt);
  Debug::Log(std::string("Interstitial failed to load with error code: ") +
             AdErrorCodeName(error.code));
  StartCoroutine(LoadAfter(delay, &AdNetworkBridge::LoadInterstitial));
}

void AdNetworkBridge::InterstitialFailedToDisplayEvent(const std::string&, const AdErrorInfo& error,
                                                       const AdInfo&) {
  Debug::Log(std::string("Interstitial failed to display with error code: ") +
             AdErrorCodeName(error.code));
  LoadInterstitial();
}

void AdNetworkBridge::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
  Debug::Log("Interstitial dismissed");
  LoadInterstitial();
}

void AdNetworkBridge::OnInterstitialRevenuePaidEvent(const std::string&, const AdInfo&) {
  Debug::Log("Interstitial revenue paid");
}

// ---- rewarded -------------------------------------------------------------------

void AdNetworkBridge::InitializeRewardedAds() {
  if (!rewardedRegistered_) {
    rewardedRegistered_ = true;
    AdFormatEvents& e = sdk_->Rewarded;
    e.OnAdLoadedEvent.Add(this, &AdNetworkBridge::OnRewardedAdLoadedEvent);
    e.OnAdLoadFailedEvent.Add(this, &AdNetworkBridge::OnRewardedAdFailedEvent);
    e.OnAdDisplayFailedEvent.Add(this, &AdNetworkBridge::OnRewardedAdFailedToDisplayEvent);
    e.OnAdDisplayedEvent.Add(this, &AdNetworkBridge::OnRewardedAdDisplayedEvent);
    e.OnAdClickedEvent.Add(this, &AdNetworkBridge::OnRewardedAdClickedEvent);
    e.OnAdHiddenEvent.Add(this, &AdNetworkBridge::OnRewardedAdDismissedEvent);
    e.OnAdReceivedRewardEvent.Add(this, &AdNetworkBridge::OnRewardedAdReceivedRewardEvent);
    e.OnAdRevenuePaidEvent.Add(this, &AdNetworkBridge::OnRewardedAdRevenuePaidEvent);
  }
  LoadRewardedAd();
}

void AdNetworkBridge::LoadRewardedAd() {
  Debug::Log("rewarded loading...");
  if (sdk_) sdk_->LoadRewardedAd(RewardedAdUnitId);
}

bool AdNetworkBridge::IsRewardedReady() {
  return sdk_ && sdk_->IsRewardedAdReady(RewardedAdUnitId);
}

void AdNetworkBridge::ShowRewardedAd() {
  if (IsRewardedReady()) {
    Debug::Log("rewarded showing..");
    sdk_->ShowRewardedAd(RewardedAdUnitId);
    return;
  }
  Debug::Log("rewarded not ready");
  // The requester's handlers would otherwise wait for, and later take, the
  // reward of some other screen's ad.
  if (AdsManager* m = AdsManager::instance.get()) m->FireOnRewardedFailed();
}

void AdNetworkBridge::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
  Debug::Log("Rewarded ad loaded");
  rewardedRetryAttempt = 0;
}

void AdNetworkBridge::OnRewardedAdFailedEvent(const std::string&, const AdErrorInfo& error) {
  rewardedRetryAttempt++;
  float delay = RetryDelay(rewardedRetryAttempt);
  Debug::Log(std::string("Rewarded ad failed to load with error code: ") +
             AdErrorCodeName(error.code));
  StartCoroutine(LoadAfter(delay, &AdNetworkBridge::LoadRewardedAd));
}

void AdNetworkBridge::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdErrorInfo& error,
                                                       const AdInfo&) {
  Debug::Log(std::string("Rewarded ad failed to display with error code: ") +
             AdErrorCodeName(error.code));
  LoadRewardedAd();
  if (AdsManager* m = AdsManager::instance.get()) m->FireOnRewardedFailed();
}

void AdNetworkBridge::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
  Debug::Log("Rewarded ad displayed");
}

void AdNetworkBridge::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
  Debug::Log("Rewarded ad clicked");
}

void AdNetworkBridge::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
  Debug::Log("Rewarded ad dismissed");
  LoadRewardedAd();
  // The reward, when earned, was raised before the player could close the ad.
  if (AdsManager* m = AdsManager::instance.get()) m->FireOnRewardedClose();
}

void AdNetworkBridge::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&,
                                                      const AdInfo&) {
  Debug::Log("Rewarded ad received reward");
  if (AdsManager* m = AdsManager::instance.get())
    m->FireOnUserRewarded();
  else
    Debug::LogWarning("ads: a reward came with no ad facade to pass it on");
}

void AdNetworkBridge::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {
  Debug::Log("Rewarded ad revenue paid");
}

Routine AdNetworkBridge::LoadAfter(float seconds, void (AdNetworkBridge::*load)()) {
  co_await WaitForSecondsRealtime(seconds);
  (this->*load)();
}

}  // namespace orv
