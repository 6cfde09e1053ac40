#include "content/menu_music_starter.h"

#include "platform/core/prefs.h"
#include "settings/sound_manager.h"

namespace orv {

void MenuMusicStarter::Start() {
  SoundManager* s = SoundManager::instance.get();
  if (s && PlayerPrefs::GetInt("music", 1) == 1) s->StartMusic();
}

}  // namespace orv
