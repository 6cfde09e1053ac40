#include "settings/settings_game.h"

#include "driving/control_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/sound/audio_system.h"
#include "settings/localization.h"
#include "settings/quality_choice.h"
#include "settings/sound_manager.h"
#include "vehicle/car_settings.h"

namespace orv {

namespace {

constexpr const char* kMusic = "music";
constexpr const char* kSfx = "sfx";
constexpr const char* kLanguage = "language";

void Paint(const Ref<Image>& img, bool selected) {
  if (Image* i = img.get()) i->color = selected ? SettingsGame::green : SettingsGame::grey;
}

void Mark(const Ref<Toggle>& t, bool on) {
  if (Toggle* toggle = t.get()) toggle->SetIsOn(on, false);
}

void SetMusic(bool on) {
  SoundManager* s = SoundManager::instance.get();
  if (!s) return;
  if (on)
    s->StartMusic();
  else
    s->StopMusic();
}

void SetEffects(bool on) {
  SoundManager* s = SoundManager::instance.get();
  if (!s) return;
  if (on)
    s->UnmuteSfx();
  else
    s->MuteSfx();
}

void SetLanguage(int index) {
  if (Localization* l = Localization::Instance())
    l->SetLanguage(index == 1 ? Localization::kTurkish : Localization::kEnglish);
}

void SetControlType(int stored) {
  CarSettings::instance().mobileControllerType = ControlSettings::FromStored(stored);
}

}  // namespace

// ---- operations ------------------------------------------------------------------

void SettingsGame::MusicToggle() {
  bool on = PlayerPrefs::GetInt(kMusic, 1) == 0;
  SetMusic(on);
  PlayerPrefs::SetInt(kMusic, on ? 1 : 0);
  Mark(tMusic, on);
  ButtonSound();
}

void SettingsGame::SoundToggle() {
  bool on = PlayerPrefs::GetInt(kSfx, 1) == 0;
  SetEffects(on);
  PlayerPrefs::SetInt(kSfx, on ? 1 : 0);
  Mark(tEffect, on);
  ButtonSound();
}

void SettingsGame::Arrow() { ChooseControl(1); }
void SettingsGame::Steering() { ChooseControl(0); }
void SettingsGame::Slider() { ChooseControl(2); }

void SettingsGame::High() { ChooseQuality(QualityChoice::kHigh); }
void SettingsGame::Medium() { ChooseQuality(QualityChoice::kMedium); }
void SettingsGame::Low() { ChooseQuality(QualityChoice::kLow); }

void SettingsGame::SelectLanguage() {
  // From the stored choice: another panel may have switched it since this
  // one last applied the settings.
  languageIndex = PlayerPrefs::GetInt(kLanguage, languageIndex) == 0 ? 1 : 0;
  SetLanguage(languageIndex);
  ShowFlag(languageIndex);
  PlayerPrefs::SetInt(kLanguage, languageIndex);
  ButtonSound();
}

void SettingsGame::ChooseControl(int index) {
  controlIndex = index;
  ColorControls(index);
  PlayerPrefs::SetInt(ControlSettings::kPrefKey, index);
  SetControlType(index);
  ButtonSound();
}

void SettingsGame::ChooseQuality(int index) {
  qualityIndex = index;
  ColorQuality(index);
  PlayerPrefs::SetInt(QualityChoice::kPrefKey, index);
  QualityChoice::Apply(index);
  ButtonSound();
}

// ---- applying the stored choices -------------------------------------------------

void SettingsGame::SetUserPrefs() {
  AudioSystem::Ensure().engine().SetMasterVolume(1);

  bool music = PlayerPrefs::GetInt(kMusic, 1) == 1;
  SetMusic(music);
  Mark(tMusic, music);

  bool sfx = PlayerPrefs::GetInt(kSfx, 1) == 1;
  SetEffects(sfx);
  Mark(tEffect, sfx);

  languageIndex = PlayerPrefs::GetInt(kLanguage, 0);
  SetLanguage(languageIndex);
  ShowFlag(languageIndex);

  controlIndex = PlayerPrefs::GetInt(ControlSettings::kPrefKey, ControlSettings::kDefaultStored);
  ColorControls(controlIndex);
  if (appliesControlType()) SetControlType(controlIndex);

  qualityIndex = PlayerPrefs::GetInt(QualityChoice::kPrefKey, QualityChoice::kHigh);
  ColorQuality(qualityIndex);
  QualityChoice::Apply(qualityIndex);
}

void SettingsGame::ColorControls(int index) {
  // 0 and every unknown value show the steering wheel, as the car then uses it.
  Paint(arrowImg, index == 1);
  Paint(sliderImg, index == 2);
  Paint(steeringImg, index != 1 && index != 2);
}

void SettingsGame::ColorQuality(int index) {
  int q = QualityChoice::Normalized(index);
  Paint(highImg, q == QualityChoice::kHigh);
  Paint(midImg, q == QualityChoice::kMedium);
  Paint(lowImg, q == QualityChoice::kLow);
}

void SettingsGame::ShowFlag(int index) {
  Image* shown = index == 1 ? flagTR.get() : flagEN.get();
  Image* hidden = index == 1 ? flagEN.get() : flagTR.get();
  if (hidden && hidden != shown) hidden->gameObject()->SetActive(false);
  if (shown) shown->gameObject()->SetActive(true);
  if (Image* button = languageImg.get(); button && shown && shown->sprite)
    button->sprite = shown->sprite;
}

// ---- lifecycle -------------------------------------------------------------------

void SettingsGame::OnEnable() {
  // The first enable comes before Start, which applies the settings itself.
  if (started_ && appliesOnEnable()) SetUserPrefs();
}

void SettingsGame::Start() {
  started_ = true;
  SetUserPrefs();
}

}  // namespace orv
