#pragma once
// The ad facade the rest of the game calls: a persistent singleton whose
// child AdNetworkBridge talks to the ad SDK. The outcome of a rewarded ad is
// published through three static callback lists; a screen adds its handlers
// just before it asks for an ad, and each handler first removes every handler
// its screen added.
//
// Outcomes of a rewarded request:
//   earned    OnRewardUserAction, then OnRewardedClose when the player closes it
//   no ad     OnRewardedFailedAction (nothing loaded, no bridge, or the display failed)
#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace orv {

class AdNetworkBridge;

class AdsManager : public Component {
 public:
  static constexpr const char* kObjectName = "AdsManager";

  static inline Ref<AdsManager> instance;
  static inline CallbackList<> OnRewardUserAction;
  static inline CallbackList<> OnRewardedFailedAction;
  static inline CallbackList<> OnRewardedClose;

  // Found among the object's children when the facade starts; may be absent.
  Ref<AdNetworkBridge> bridge;

  // The facade object with its bridge child, kept across scene loads; when a
  // facade lives already, returns it and builds nothing.
  static AdsManager* CreateWithBridge();
  // "Ads.ShowInterstitialAd" and "Ads.ShowRewardedAd" for buttons and scripts.
  static void RegisterOperations();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowInterstitialAd();
  bool IsRewardedReady();
  void ShowRewardedAd();

  // Called by the bridge only.
  void FireOnUserRewarded();
  void FireOnRewardedFailed();
  void FireOnRewardedClose();
};

}  // namespace orv
