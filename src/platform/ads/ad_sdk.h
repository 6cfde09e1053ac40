#pragma once
// The ad SDK as the game sees it: set the key, initialise, then load, ask
// readiness and show ads of two formats by ad-unit identifier. Outcomes come
// back as events, always on the main thread from the frame loop.
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/callback_list.h"

namespace orv {

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Raises OnSdkInitializedEvent once ready (again on every later call).
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                                const std::string& customData = "") = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                              const std::string& customData = "") = 0;

  CallbackList<> OnSdkInitializedEvent;
  AdFormatEvents Interstitial;
  AdFormatEvents Rewarded;

  // The SDK of this run. Until one is installed, the first call builds the
  // local provider from assets/ads/ads.json.
  static AdSdk& current();
  // Replaces (and destroys) the current SDK; null goes back to the default.
  // Install before the ad facade is built: a live bridge keeps the SDK it
  // started with.
  static void Install(std::unique_ptr<AdSdk> sdk);
  // The current SDK if one exists, without building the default.
  static AdSdk* installed();
};

}  // namespace orv
