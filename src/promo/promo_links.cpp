#include "promo/promo_links.h"

#if !defined(ORV_FACEBOOK_URL) || !defined(ORV_INSTAGRAM_URL) || !defined(ORV_YOUTUBE_URL) || \
    !defined(ORV_RATE_URL)
#error "src/CMakeLists.txt passes the link settings; build through CMake"
#endif

namespace orv {

const char* const PromoLinks::kFacebook = ORV_FACEBOOK_URL;
const char* const PromoLinks::kInstagram = ORV_INSTAGRAM_URL;
const char* const PromoLinks::kYoutube = ORV_YOUTUBE_URL;
const char* const PromoLinks::kRate = ORV_RATE_URL;

}  // namespace orv
