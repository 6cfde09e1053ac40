#include "settings/settings_menu.h"

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/prefs.h"
#include "settings/localization.h"
#include "settings/sound_manager.h"

namespace orv {

void SettingsMenu::SetDeafultLanguage() { ChooseFirstStartLanguage(); }

void SettingsMenu::ChooseFirstStartLanguage() {
  if (PlayerPrefs::HasKey(kDefaultLanguageKey)) return;
  std::string system = Application::systemLanguage();
  int language = system == Localization::kTurkish ? 1 : 0;
  PlayerPrefs::SetInt("language", language);
  PlayerPrefs::SetInt(kDefaultLanguageKey, 1);
  Debug::Log("Settings: first start on a device in \"" + system + "\", language " +
             std::to_string(language));
  if (Localization* loc = Localization::Instance())
    loc->SetLanguage(language == 1 ? Localization::kTurkish : Localization::kEnglish);
}

void SettingsMenu::Start() {
  SetDeafultLanguage();
  SettingsGame::Start();
}

void SettingsMenu::ButtonSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonSound();
}

}  // namespace orv
