#pragma once
// An ad SDK of our own that serves the creatives of a LocalAdCatalogue.
//
// A load answers after `loadLatency` unscaled seconds: with an ad for a share
// `fillRate` of the loads, else with a NoFill failure. Showing puts an
// AdOverlay over the game; a rewarded ad earns its reward when the overlay's
// countdown runs out, before the player can close it. Every event is queued
// and delivered from the frame loop (PreUpdate), never from inside the call
// that caused it, and an event queued while events are being delivered waits
// for the next frame.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/local_ad_catalogue.h"
#include "platform/core/engine.h"

namespace orv {

class LocalAdProvider : public AdSdk, public FrameSystem {
 public:
  explicit LocalAdProvider(LocalAdCatalogue catalogue);
  ~LocalAdProvider() override;
  LocalAdProvider(const LocalAdProvider&) = delete;
  LocalAdProvider& operator=(const LocalAdProvider&) = delete;

  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }

  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                        const std::string& customData = "") override;

  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                      const std::string& customData = "") override;

  void PreUpdate() override;

  // Changes apply to the loads and shows that follow.
  LocalAdSettings& settings() { return catalogue_.settings; }
  const LocalAdCatalogue& catalogue() const { return catalogue_; }
  // Load requests made for a unit so far (diagnostics and tests).
  int loadRequestCount(const std::string& adUnitId) const;
  // The overlay on screen, or null.
  AdOverlay* overlay() const { return overlay_.get(); }

 private:
  enum class UnitState { Idle, Loading, Ready, Showing };
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    UnitState state = UnitState::Idle;
    int loads = 0;
    AdInfo info;  // of the loaded or shown ad
  };
  struct Pending {
    double at = 0;
    std::function<void()> deliver;
  };

  AdFormatEvents& EventsOf(AdFormat f) { return f == AdFormat::Rewarded ? Rewarded : Interstitial; }
  void Load(AdFormat format, const std::string& adUnitId);
  void FinishLoad(const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
  void FinishShow(std::string adUnitId);  // by value: callers pass showingUnit_
  void Queue(double delay, std::function<void()> deliver);
  bool Draw(float chance);

  LocalAdCatalogue catalogue_;
  std::string sdkKey_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::map<std::string, Unit> units_;
  std::vector<Pending> pending_;
  std::mt19937 rng_;
  size_t nextCreative_ = 0;
  Ref<AdOverlay> overlay_;
  std::string showingUnit_;
};

}  // namespace orv
