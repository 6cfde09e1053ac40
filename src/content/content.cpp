#include "content/content.h"

#include "ads/ads_manager.h"

#include "content/emoji_content.h"
#include "content/menu_scene.h"

namespace orv {

void RegisterContent() {
  AdsManager::RegisterOperations();
  RegisterDemoScene();
  RegisterMenuScene();
  RegisterTestGroundScene();
  RegisterEmojiContent();
}

}  // namespace orv
