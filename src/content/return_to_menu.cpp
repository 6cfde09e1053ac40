#include "content/return_to_menu.h"

#include "platform/core/scene.h"
#include "settings/radio_system.h"
#include "settings/sound_manager.h"

namespace orv {

void ReturnToMenu::MainMenu() {
  if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonSound();
  // The radio belongs to the driving scenes; the menu has its own music.
  if (RadioSystem* radio = RadioSystem::instance.get()) Destroy(radio->gameObject());
  SceneManager::LoadScene(0);
}

}  // namespace orv
