#include "content/content.h"

#include "ads/ads_manager.h"

namespace orv {

void RegisterContent() {
  AdsManager::RegisterOperations();
  RegisterDemoScene();
  RegisterTestGroundScene();
}

}  // namespace orv
