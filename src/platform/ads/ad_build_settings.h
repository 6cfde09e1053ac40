#pragma once
// Ad settings fixed at build time (CMake cache variables ORV_AD_SDK_KEY,
// ORV_AD_INTERSTITIAL_UNIT and ORV_AD_REWARDED_UNIT), so a release build can
// carry the real account without touching the code.
namespace orv {

struct AdBuildSettings {
  // The application's key for the ad SDK (86 characters). Never log it.
  static const char* const kSdkKey;
  // Ad-unit identifiers, 16 hexadecimal digits each.
  static const char* const kInterstitialAdUnitId;
  static const char* const kRewardedAdUnitId;
};

}  // namespace orv
