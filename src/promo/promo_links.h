#pragma once
// Web addresses fixed when the game is built (CMake cache variables
// ORV_FACEBOOK_URL, ORV_INSTAGRAM_URL, ORV_YOUTUBE_URL and ORV_RATE_URL), so a
// release can point at its real pages without touching the code.
namespace orv {

struct PromoLinks {
  static const char* const kFacebook;
  static const char* const kInstagram;
  static const char* const kYoutube;
  // The game's own page in the app store.
  static const char* const kRate;
};

}  // namespace orv
