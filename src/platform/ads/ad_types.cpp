#include "platform/ads/ad_types.h"

namespace orv {

const char* AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified:
      return "Unspecified";
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::NetworkError:
      return "NetworkError";
    case AdErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case AdErrorCode::NoNetwork:
      return "NoNetwork";
    case AdErrorCode::SdkNotInitialized:
      return "SdkNotInitialized";
    case AdErrorCode::InvalidAdUnitId:
      return "InvalidAdUnitId";
    case AdErrorCode::FullscreenAdNotReady:
      return "FullscreenAdNotReady";
    case AdErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case AdErrorCode::DisplayFailed:
      return "DisplayFailed";
  }
  return "Unspecified";
}

}  // namespace orv
