#include "platform/ads/ad_build_settings.h"

#if !defined(ORV_AD_SDK_KEY) || !defined(ORV_AD_INTERSTITIAL_UNIT) || !defined(ORV_AD_REWARDED_UNIT)
#error "src/platform/ads/CMakeLists.txt passes the ad settings; build through CMake"
#endif

namespace orv {

const char* const AdBuildSettings::kSdkKey = ORV_AD_SDK_KEY;
const char* const AdBuildSettings::kInterstitialAdUnitId = ORV_AD_INTERSTITIAL_UNIT;
const char* const AdBuildSettings::kRewardedAdUnitId = ORV_AD_REWARDED_UNIT;

}  // namespace orv
