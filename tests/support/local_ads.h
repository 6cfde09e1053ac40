#pragma once
// The local ad provider with quick settings, installed as the game's ad SDK:
// loads answer after 0.2 s with an ad for `fillRate` of them, and rewarded
// and interstitial ads run for one second. Install before the scene builds
// its ad facade; install nullptr when the test ends.
#include <memory>

#include "platform/ads/local_ad_catalogue.h"
#include "platform/ads/local_ad_provider.h"

namespace orv::test {

inline LocalAdProvider* InstallQuickLocalAds(float fillRate = 1) {
  LocalAdCatalogue cat = LocalAdCatalogue::Default();
  cat.settings.initLatency = 0;
  cat.settings.loadLatency = 0.2f;
  cat.settings.fillRate = fillRate;
  cat.settings.rewardedSeconds = 1;
  cat.settings.interstitialSeconds = 1;
  auto p = std::make_unique<LocalAdProvider>(cat);
  LocalAdProvider* provider = p.get();
  AdSdk::Install(std::move(p));
  return provider;
}

}  // namespace orv::test
