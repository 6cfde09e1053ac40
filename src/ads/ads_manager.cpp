#include "ads/ads_manager.h"

#include "ads/ad_network_bridge.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"

namespace orv {

AdsManager* AdsManager::CreateWithBridge() {
  if (AdsManager* live = instance.get()) return live;
  GameObject* go = GameObject::Create(kObjectName);
  GameObject::Create(AdNetworkBridge::kObjectName, go)->AddComponent<AdNetworkBridge>();
  return go->AddComponent<AdsManager>();
}

void AdsManager::RegisterOperations() {
  Ops::Method<AdsManager>("Ads.ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
  Ops::Method<AdsManager>("Ads.ShowRewardedAd", &AdsManager::ShowRewardedAd);
}

void AdsManager::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    // A scene entered again brings its own facade; the first one keeps serving.
    Destroy(gameObject());
    return;
  }
  DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() { bridge = GetComponentInChildren<AdNetworkBridge>(); }

void AdsManager::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

void AdsManager::ShowInterstitialAd() {
  if (AdNetworkBridge* b = bridge.get()) b->ShowInterstitial();
}

bool AdsManager::IsRewardedReady() {
  AdNetworkBridge* b = bridge.get();
  return b && b->IsRewardedReady();
}

void AdsManager::ShowRewardedAd() {
  if (AdNetworkBridge* b = bridge.get()) {
    b->ShowRewardedAd();
    return;
  }
  // Without a bridge no ad ever comes; the requester must not wait for one.
  FireOnRewardedFailed();
}

void AdsManager::FireOnUserRewarded() {
  if (!OnRewardUserAction.empty()) OnRewardUserAction.Raise();
}

void AdsManager::FireOnRewardedFailed() {
  if (!OnRewardedFailedAction.empty()) OnRewardedFailedAction.Raise();
}

void AdsManager::FireOnRewardedClose() {
  if (!OnRewardedClose.empty()) OnRewardedClose.Raise();
}

}  // namespace orv
