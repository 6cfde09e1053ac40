#include "platform/ads/ad_sdk.h"

#include "platform/ads/local_ad_provider.h"
#include "platform/core/application.h"

namespace orv {

namespace {
// Never freed at exit: the SDK outlives the frame loop, and destroying it
// after the engine's own statics would touch them.
AdSdk* g_sdk = nullptr;
}  // namespace

AdSdk& AdSdk::current() {
  if (!g_sdk)
    g_sdk =
        new LocalAdProvider(LocalAdCatalogue::Load(Application::AssetPath("assets/ads/ads.json")));
  return *g_sdk;
}

AdSdk* AdSdk::installed() { return g_sdk; }

void AdSdk::Install(std::unique_ptr<AdSdk> sdk) {
  delete g_sdk;
  g_sdk = sdk.release();
}

}  // namespace orv
