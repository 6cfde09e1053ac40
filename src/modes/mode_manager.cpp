#include "modes/mode_manager.h"

#include <charconv>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "core/save_manager.h"
#include "core/utils.h"
#include "driving/mobile_buttons.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/ops.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"
#include "platform/sound/audio_source.h"
#include "settings/radio_system.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"
#include "vehicle/hood_camera.h"

namespace orv {

namespace {
constexpr int kMenuScene = 0;

std::vector<Ref<AudioSource>>& PausedSources() {
  static std::vector<Ref<AudioSource>> sources;
  return sources;
}

int ParseInt(const std::string& s) {
  int value = 0;
  const char* first = s.data();
  while (first < s.data() + s.size() && *first == ' ') ++first;
  std::from_chars(first, s.data() + s.size(), value);
  return value;
}

void ReloadActiveScene() {
  if (Scene* s = SceneManager::GetActiveScene()) SceneManager::LoadScene(s->buildIndex());
}
}  // namespace

// ---- shared helpers ------------------------------------------------------------

SaveManager* ModeManager::Save() { return SaveManager::instance.get(); }

Template ModeManager::CarTemplate(int index) const {
  const auto& cars = playerCars.cars;
  std::string name = index >= 0 && index < static_cast<int>(cars.size())
                         ? cars[static_cast<size_t>(index)]
                         : (cars.empty() ? std::string(kPlayerCarTemplate) : cars.front());
  if (!Template::Has(name)) {
    Debug::LogWarning("mode: no car template \"" + name + "\"; using " + kPlayerCarTemplate);
    name = kPlayerCarTemplate;
  }
  return Template::Find(name);
}

int ModeManager::SelectedLevel() {
  SaveManager* save = Save();
  return save ? save->selectedLevel : 1;
}

bool ModeManager::RewardedReady() {
  AdsManager* ads = AdsManager::instance.get();
  return ads && ads->IsRewardedReady();
}

void ModeManager::ShowRewardedAd() {
  if (AdsManager* ads = AdsManager::instance.get())
    ads->ShowRewardedAd();
  else
    AdsManager::OnRewardedFailedAction.Raise();  // no facade: the ad cannot show
}

void ModeManager::ShowInterstitial() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitialAd();
}

void ModeManager::ShowRadio(bool show) {
  RadioSystem* radio = RadioSystem::instance.get();
  if (radio && radio->radioCanvas) radio->radioCanvas->SetActive(show);
}

void ModeManager::PauseAudio(bool paused) {
  auto& list = PausedSources();
  if (paused) {
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
      if (s->isPlaying()) {
        s->Pause();
        list.emplace_back(s);
      }
    return;
  }
  for (auto& ref : list)
    if (AudioSource* s = ref.get()) s->UnPause();
  list.clear();
}

void ModeManager::ResetCarInputs() { MobileButtons::ResetCarInputs(); }

void ModeManager::ShowControls(bool show) {
  if (controlCanvas) controlCanvas->SetActive(show);
  if (hud) hud->SetActive(show);
  if (CarController* car = currentCar.get()) car->canControl = show;
}

void ModeManager::StopRun(float dim) {
  ResetCarInputs();
  updateControl = false;
  ShowControls(false);
  Utils::AlphaRect(background, dim);
}

void ModeManager::SetDoubleButtonOff() {
  if (doubleButton) doubleButton->interactable = false;
  if (doubleShine) doubleShine->SetActive(false);
}

void ModeManager::DisableDoubleIfNoAd() {
  if (!RewardedReady()) SetDoubleButtonOff();
}

int ModeManager::UnlockAfterWin(int unlocked, int levelIndex) {
  return unlocked == levelIndex + 1 ? levelIndex + 2 : unlocked;
}

// ---- count-ups -----------------------------------------------------------------

void ModeManager::TextCountAnim(Text* text, int max, float delay) {
  Ref<Text> ref(text);
  Tween::Value(gameObject(), 0, static_cast<float>(max), kCountUpSeconds, [this, ref](float v) {
    countVal = static_cast<int>(v);
    if (Text* t = ref.get()) t->text = std::to_string(countVal);
  }).SetDelay(delay);
}

void ModeManager::TextCountAnim(Text* text, int current, int max, float delay) {
  Ref<Text> ref(text);
  Tween::Value(gameObject(), static_cast<float>(current), static_cast<float>(max), kCountUpSeconds,
               [this, ref](float v) {
                 countValDouble = static_cast<int>(v);
                 if (Text* t = ref.get()) t->text = std::to_string(countValDouble);
               })
      .SetDelay(delay);
}

// ---- buttons -------------------------------------------------------------------

void ModeManager::Pause() {
  if (!pause) return;
  Utils::AlphaRect(background, 0.6f);
  pause->SetActive(true);
  ShowControls(false);
  PauseAudio(true);
  Time::SetTimeScale(0);
  ShowRadio(false);
}

void ModeManager::Continue() {
  if (!pause || Time::timeScale() >= 1) return;
  Utils::AlphaRectOff(background);
  pause->SetActive(false);
  ShowControls(true);
  PauseAudio(false);
  Time::SetTimeScale(1);
  ShowRadio(true);
}

void ModeManager::Settings() {
  if (pause) pause->SetActive(false);
  if (settings) settings->SetActive(true);
}

void ModeManager::SettingsBack() {
  if (pause) pause->SetActive(true);
  if (settings) settings->SetActive(false);
}

void ModeManager::NormalizeTime() {
  PauseAudio(false);
  Time::SetTimeScale(1);
}

void ModeManager::CheckCamera() {
  GameObject* main = CarSceneManager::activeMainCamera();
  if (!main || !main->GetComponentInParent<HoodCamera>()) return;
  if (GameObject* cam = CarSceneManager::activePlayerCamera()) cam->SetParent(nullptr);
}

void ModeManager::Restart() {
  CheckCamera();
  NormalizeTime();
  ReloadActiveScene();
}

void ModeManager::NextLevel() {
  CheckCamera();
  if (SaveManager* save = Save()) save->selectedLevel += 1;
  ReloadActiveScene();
}

void ModeManager::MainMenu() {
  if (RadioSystem* radio = RadioSystem::instance.get()) Destroy(radio->gameObject());
  CheckCamera();
  NormalizeTime();
  SceneManager::LoadScene(kMenuScene);
}

// ---- double earnings -----------------------------------------------------------

void ModeManager::DoubleEarnings() {
  AdsManager::OnRewardedFailedAction.Add(this, &ModeManager::AdFailedToShowDouble);
  AdsManager::OnRewardUserAction.Add(this, &ModeManager::AdFinishedDouble);
  if (doubleButton) doubleButton->gameObject()->SetActive(false);
  ShowRewardedAd();
}

void ModeManager::AdFinishedDouble() {
  AdsManager::OnRewardedFailedAction.Remove(this, &ModeManager::AdFailedToShowDouble);
  AdsManager::OnRewardUserAction.Remove(this, &ModeManager::AdFinishedDouble);
  SetDoubleButtonOff();
  const int amount = totalText ? ParseInt(totalText->text) : 0;
  TextCountAnim(totalText, amount, 2 * amount, 0.6f);
  if (SaveManager* save = Save()) {
    save->SetPlayerMoney(save->PlayerMoney() + amount);
    save->SaveGameData();
  }
}

void ModeManager::AdFailedToShowDouble() {
  AdsManager::OnRewardedFailedAction.Remove(this, &ModeManager::AdFailedToShowDouble);
  AdsManager::OnRewardUserAction.Remove(this, &ModeManager::AdFinishedDouble);
}

void ModeManager::RegisterOps() {
  const std::pair<const char*, void (ModeManager::*)()> ops[] = {
      {"Mode.Pause", &ModeManager::Pause},
      {"Mode.Continue", &ModeManager::Continue},
      {"Mode.Settings", &ModeManager::Settings},
      {"Mode.SettingsBack", &ModeManager::SettingsBack},
      {"Mode.Restart", &ModeManager::Restart},
      {"Mode.NextLevel", &ModeManager::NextLevel},
      {"Mode.MainMenu", &ModeManager::MainMenu},
      {"Mode.NormalizeTime", &ModeManager::NormalizeTime},
      {"Mode.DoubleEarnings", &ModeManager::DoubleEarnings},
  };
  for (const auto& [name, method] : ops) Ops::Method<ModeManager>(name, method);
}

}  // namespace orv
