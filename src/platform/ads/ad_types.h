#pragma once
// Records an ad SDK hands to its listeners, and the events of one ad format.
#include <string>

#include "platform/core/callback_list.h"

namespace orv {

enum class AdFormat { Interstitial, Rewarded };

enum class AdErrorCode {
  Unspecified,
  NoFill,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  SdkNotInitialized,
  InvalidAdUnitId,
  FullscreenAdNotReady,
  FullscreenAdAlreadyShowing,
  DisplayFailed,
};

// The code's name as listeners log it ("NoFill").
const char* AdErrorCodeName(AdErrorCode code);

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string creativeId;
  std::string placement;
  double revenue = 0;  // what one impression earned, in the account's currency
};

struct AdErrorInfo {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Every event of one format. All of them arrive on the main thread, from the
// frame loop, never from inside the call that caused them.
struct AdFormatEvents {
  CallbackList<const std::string&, const AdInfo&> OnAdLoadedEvent;
  CallbackList<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
  CallbackList<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
  CallbackList<const std::string&, const AdInfo&> OnAdDisplayedEvent;
  CallbackList<const std::string&, const AdInfo&> OnAdClickedEvent;
  CallbackList<const std::string&, const AdInfo&> OnAdHiddenEvent;
  CallbackList<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
  // Rewarded ads only.
  CallbackList<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
};

}  // namespace orv
