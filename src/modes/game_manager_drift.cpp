#include "modes/game_manager_drift.h"

#include <cmath>
#include <cstdio>

#include "core/save_manager.h"
#include "modes/car_position.h"
#include "modes/drift_manager.h"
#include "modes/level_index.h"
#include "modes/result_panel_policy.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/car_template.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/templates.h"
#include "platform/core/tween.h"

namespace orv {

namespace {
const Vector3 kDefaultStart{12, 0, 4};
constexpr float kDefaultYaw = 180;

void Show(Text* t, int value) {
  if (t) t->text = std::to_string(value);
}
}  // namespace

// ---- helpers ---------------------------------------------------------------------

void GameManagerDrift::SplitTime(float seconds, int& minutes, int& secs) {
  const long long ms = std::llround(static_cast<double>(std::max(seconds, 0.0f)) * 1000.0);
  minutes = static_cast<int>((ms / 60000) % 60);
  secs = static_cast<int>((ms / 1000) % 60);
}

std::string GameManagerDrift::MultiplierLabel(float multiplier) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "x%g", static_cast<double>(multiplier));
  return buf;
}

// ---- scene start -----------------------------------------------------------------

void GameManagerDrift::Awake() {
  if (!instance)
    instance = this;
  else if (instance.get() != this)
    Destroy(gameObject());
  Init();
  CreatePlayerCar();
}

void GameManagerDrift::Init() {
  const int selected = SelectedLevel();
  levelIndex = selected - 1;
  const int count = static_cast<int>(levelData.levels.size());
  const LevelIndex::Cycled at = LevelIndex::Drift(selected, count);
  realLevelIndex = at.index;
  cycle = at.cycle;
  carPos = kDefaultStart;
  carRot = Quaternion::Euler(0, kDefaultYaw, 0);
  if (count == 0) {
    Debug::LogError("GameManagerDrift: the level catalogue is empty; no level to build");
    return;
  }
  const LevelsDrift& entry = levelData.levels[static_cast<size_t>(realLevelIndex)];
  targetScore = LevelDataDrift::TargetScore(entry, selected, count);

  if (Template t = Template::Find(entry.levelTemplate))
    level = Instantiate(t, Vector3{}, Quaternion{});
  else
    Debug::LogError("GameManagerDrift: no level template \"" + entry.levelTemplate + "\"");
  const size_t map = static_cast<size_t>(entry.barrierMapIndex);
  if (map < levelData.barrierMaps.size()) {
    // A barrier map stands where it was authored.
    if (Template t = Template::Find(levelData.barrierMaps[map]))
      barrierMap = Instantiate(t, static_cast<GameObject*>(nullptr));
    else
      Debug::LogError("GameManagerDrift: no barrier map \"" + levelData.barrierMaps[map] + "\"");
  }
  if (CarPosition* start = level ? level->GetComponentInChildren<CarPosition>(true) : nullptr) {
    carPos = start->transform().position();
    carRot = start->transform().rotation();
  }
  totalTime = entry.levelTime;
  Show(targetScoreText.get(), targetScore);
}

void GameManagerDrift::CreatePlayerCar() {
  std::string name = playerCars.cars.empty() ? kPlayerCarTemplate : playerCars.cars.front();
  if (!Template::Has(name)) {
    Debug::LogWarning("GameManagerDrift: no car template \"" + name + "\"; using " +
                      kPlayerCarTemplate);
    name = kPlayerCarTemplate;
  }
  // Our car takes its behaviour when it is built, so the drift behaviour is
  // chosen first; the other modes get theirs back when this scene goes.
  CarSettings& settings = CarSettings::instance();
  behaviourBefore_ = settings.behaviorIndex;
  settings.behaviorIndex = kDriftBehaviour;
  currentCar = CarSceneManager::SpawnPlayerVehicle(Template::Find(name), carPos, carRot);
  CarController* car = currentCar.get();
  if (!car) return;
  car->gameObject()->AddComponent<DriftManager>();
  car->maxEngineTorque += car->maxEngineTorque * kTorqueRaise;
}

void GameManagerDrift::Start() {
  Show(totalDriftScoreText.get(), 0);
  ShowRadio(true);
  updateControl = true;
}

void GameManagerDrift::OnDestroy() {
  if (instance.get() == this) CarSettings::instance().behaviorIndex = behaviourBefore_;
}

// ---- the run ---------------------------------------------------------------------

void GameManagerDrift::Update() {
  if (updateControl) Countdown();
}

void GameManagerDrift::Countdown() {
  int minutes = 0, secs = 0;
  SplitTime(totalTime, minutes, secs);
  if (Text* t = timeMin.get()) t->text = Format::Pad2(minutes);
  if (Text* t = timeSec.get()) t->text = Format::Pad2(secs);
  totalTime -= Time::deltaTime();
  if (totalTime > 0) return;
  updateControl = false;
  if (totalDriftScore < targetScore)
    Lost();
  else
    Won();
}

void GameManagerDrift::Won() {
  StopRun(kDim);
  if (completed) completed->SetActive(true);
  DisableDoubleIfNoAd();

  const int entryBonus = levelData.levels.empty()
                             ? 0
                             : levelData.levels[static_cast<size_t>(realLevelIndex)].levelBonus;
  const int bonus = LevelDataDrift::Bonus(entryBonus, levelIndex);
  earnings = LevelDataDrift::Earnings(totalDriftScore, bonus, comboCount);
  TextCountAnim(driftScoreText.get(), totalDriftScore, 0.3f);
  TextCountAnim(bonusScoreText.get(), bonus, 0.6f);
  ComboCountAnim(0.9f);
  TextCountAnim(totalText.get(), earnings, 1.4f);

  if (SaveManager* save = Save()) {
    save->SetPlayerMoney(save->PlayerMoney() + earnings);
    save->SetUnlockedDrift(UnlockAfterWin(save->UnlockedDrift(), levelIndex));
  }
  ShowRadio(false);
  if (SaveManager* save = Save()) save->SaveGameData();
  if (ResultPanelPolicy::For(LevelMode::Drift).interstitialOnSuccess.Draw()) ShowInterstitial();
}

void GameManagerDrift::Lost() {
  StopRun(kDim);
  if (tryAgain) tryAgain->SetActive(true);
  ShowRadio(false);
  if (ResultPanelPolicy::For(LevelMode::Drift).interstitialOnFailure.Draw()) ShowInterstitial();
}

void GameManagerDrift::ComboCountAnim(float delay) {
  Ref<Text> ref(comboScoreText.get());
  Tween::Value(gameObject(), 0, static_cast<float>(comboCount), kCountUpSeconds,
               [this, ref](float v) {
                 countVal = static_cast<int>(v);
                 if (Text* t = ref.get()) t->text = std::to_string(countVal) + " x 120";
               })
      .SetDelay(delay);
}

// ---- display ---------------------------------------------------------------------

void GameManagerDrift::OnDriftPointEarned(int realInstantScore, int instantScore) {
  totalDriftScore += realInstantScore;
  Show(totalDriftScoreText.get(), totalDriftScore);
  Show(instantDriftScoreText.get(), instantScore);
}

void GameManagerDrift::Increase_X_MultiplierText(float multiplier, bool) {
  if (Text* t = X_MultiplierText.get()) t->text = MultiplierLabel(multiplier);
}

void GameManagerDrift::SetDriftLooseTimeRadial(float value) {
  Slider* slider = driftLoseTimeSlider.get();
  if (!slider) return;
  const double v = value, now = slider->value();
  if (v > 0.95) {
    if (now <= 0.98) slider->SetValue(1);
  } else if (v < 0.05) {
    if (now >= 0.02) slider->SetValue(0);
  } else {
    slider->SetValue(value);
  }
  if (Image* ring = driftLoseTimeRadial.get()) ring->fillAmount = slider->normalizedValue();
}

void GameManagerDrift::RegisterOps() { ModeManager::RegisterOps(); }

}  // namespace orv
