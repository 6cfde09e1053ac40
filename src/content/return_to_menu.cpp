#include "content/return_to_menu.h"

#include "platform/core/scene.h"
#include "settings/sound_manager.h"

namespace orv {

void ReturnToMenu::MainMenu() {
  if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonSound();
  SceneManager::LoadScene(0);
}

}  // namespace orv
