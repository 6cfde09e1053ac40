#include "modes/game_manager_stunt.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "core/save_manager.h"
#include "core/utils.h"
#include "modes/car_crash.h"
#include "modes/level_index.h"
#include "modes/result_panel_policy.h"
#include "modes/stunt_cp.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/templates.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/audio_system.h"
#include "platform/ui/image.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {
const Vector3 kStart{0, 0.15f, 0};
constexpr int kBonusStep = 500, kBonusCap = 15000;
const ResultPanelPolicy& Policy() {
  static const ResultPanelPolicy p = ResultPanelPolicy::For(LevelMode::Stunt);
  return p;
}
}  // namespace

int GameManagerStunt::StuntBonus(int realLevelIndex) {
  return std::min(kBonusStep * realLevelIndex + kBonusStep, kBonusCap);
}

bool GameManagerStunt::IsFinished(float speed, bool inside) { return inside && speed < kRestSpeed; }

// ---- scene start ---------------------------------------------------------------

void GameManagerStunt::Awake() {
  if (!instance)
    instance = this;
  else if (instance.get() != this)
    Destroy(gameObject());
  CreateStunt();
  CreatePlayerCar();
}

void GameManagerStunt::CreateStunt() {
  const int selected = SelectedLevel();
  levelIndex = selected - 1;
  const int count = static_cast<int>(levelData.levels.size());
  realLevelIndex = LevelIndex::Stunt(selected, count);
  // The course is built around a fixed start; a start marker is not read.
  carPos = kStart;
  carRot = Quaternion{};
  if (SaveManager* save = Save()) carIndex = save->OwnedCarIndex();
  levelBonus = StuntBonus(realLevelIndex);
  if (count == 0) {
    Debug::LogError("GameManagerStunt: the level catalogue is empty; no level to build");
    return;
  }
  const Levels& entry = levelData.levels[static_cast<size_t>(realLevelIndex)];
  Template t = Template::Find(entry.levelTemplate);
  if (!t) {
    Debug::LogError("GameManagerStunt: no level template \"" + entry.levelTemplate + "\"");
    return;
  }
  level = Instantiate(t, Vector3{}, Quaternion{});
}

void GameManagerStunt::CreatePlayerCar() {
  currentCar = CarSceneManager::SpawnPlayerVehicle(CarTemplate(carIndex), carPos, carRot);
  if (CarController* car = currentCar.get()) car->gameObject()->AddComponent<CarCrash>();
  CarSettings::instance().behaviorIndex = 0;
}

void GameManagerStunt::Start() {
  updateControl = true;
  isFallDown = false;
  if (CarController* car = currentCar.get()) carRigidbody = car->rigidbody();
  const bool sfx = !PlayerPrefs::HasKey("sfx") || PlayerPrefs::GetInt("sfx", 1) == 1;
  AudioSystem::Ensure().engine().SetMasterVolume(sfx ? 1.0f : 0.0f);
  ShowRadio(true);
}

// ---- the run -------------------------------------------------------------------

void GameManagerStunt::Update() {
  if (updateControl) FallCheck();
  if (updateControl) FinishCheck();
}

void GameManagerStunt::SetCarFrozen(bool frozen) {
  if (Rigidbody* rb = carRigidbody.get()) rb->SetKinematic(frozen);
}

void GameManagerStunt::FallCheck() {
  if (!isFallDown) return;
  if (latestCp && RewardedReady()) {
    Utils::AlphaRect(background, kDimOffer);
    Utils::ScaleUp(watchContinue);
    ResetCarInputs();
    updateControl = false;
    SetCarFrozen(true);
  } else {
    ShowGameOver();
  }
  ShowRadio(false);
}

void GameManagerStunt::ShowGameOver() {
  ResetCarInputs();
  ShowControls(false);
  Utils::AlphaRect(background, kDim);
  Utils::ScaleUp(gameOver);
  updateControl = false;
  if (Policy().interstitialOnFailure.Draw()) ShowInterstitial();
  SetCarFrozen(true);
  ShowRadio(false);
}

void GameManagerStunt::FinishCheck() {
  Rigidbody* rb = carRigidbody.get();
  if (!rb || !IsFinished(rb->velocity().magnitude(), isFinishTrigger)) return;
  ResetCarInputs();
  ShowControls(false);
  Utils::AlphaRect(background, kDim);
  Utils::ScaleUp(completed);
  DisableDoubleIfNoAd();

  // The stunt bonus is both what the first line shows and what is paid, so
  // the total counted up is the amount credited (and the one doubled).
  const int bonus = Random::Range(kBonusMin, kBonusMaxExclusive);
  earnings = levelBonus + bonus;
  TextCountAnim(stuntScoreText, levelBonus, 0.3f);
  TextCountAnim(bonusScoreText, bonus, 0.6f);
  TextCountAnim(totalText, earnings, 0.9f);

  if (SaveManager* save = Save()) {
    save->SetPlayerMoney(save->PlayerMoney() + earnings);
    if (save->UnlockedStunt() == save->selectedLevel)
      save->SetUnlockedStunt(save->selectedLevel + 1);
    save->SaveGameData();
  }
  updateControl = false;
  if (Policy().interstitialOnSuccess.Draw()) ShowInterstitial();
  ShowRadio(false);
}

// ---- checkpoints and the continue offer ------------------------------------------

void GameManagerStunt::PlayCpSound() {
  if (AudioSource* s = coinSound.get(); s && s->clip()) s->PlayOneShot(s->clip());
  if (cpInfoText) {
    // Shown again from the top when a second checkpoint comes while it shows.
    cpInfoText->SetActive(false);
    cpInfoText->SetActive(true);
  }
}

void GameManagerStunt::WatchRewardedTimeFinished() { ShowGameOver(); }

void GameManagerStunt::WatchContinue() {
  if (watchContinue) watchContinue->SetActive(false);
  AdsManager::OnRewardedFailedAction.Add(this, &GameManagerStunt::AdFailedToShowContinue);
  AdsManager::OnRewardUserAction.Add(this, &GameManagerStunt::AdFinishedContinue);
  ShowRewardedAd();
}

void GameManagerStunt::RemoveContinueHandlers() {
  AdsManager::OnRewardedFailedAction.Remove(this, &GameManagerStunt::AdFailedToShowContinue);
  AdsManager::OnRewardUserAction.Remove(this, &GameManagerStunt::AdFinishedContinue);
}

void GameManagerStunt::AdFinishedContinue() {
  RemoveContinueHandlers();
  StuntCp* cp = latestCp.get();
  CarController* car = currentCar.get();
  if (cp && car) {
    GameObject* pose = cp->cpCarPos ? cp->cpCarPos.get() : cp->gameObject();
    SetCarFrozen(false);
    car->Transport(pose->transform().position(), pose->transform().rotation());
  }
  SetCarFrozen(false);
  if (RectTransform* bg = background.get()) {
    if (auto* img = bg->GetComponent<Image>()) img->color.a = 0;
    bg->gameObject()->SetActive(false);
  }
  if (gameOver) {
    gameOver->SetActive(false);
    gameOver->transform().SetLocalScale({1, 0, 1});
  }
  ShowControls(true);
  updateControl = true;
  isFallDown = false;
  ShowRadio(true);
}

// A continue whose ad cannot be shown ends the run on the failure panel: the
// run must not stay frozen with no panel and no way on.
void GameManagerStunt::AdFailedToShowContinue() {
  RemoveContinueHandlers();
  ShowGameOver();
}

// ---- the reset button -------------------------------------------------------------

void GameManagerStunt::ResetCar() {
  if (!resetLimiter) return;
  if (CarController* car = currentCar.get()) car->ResetForStunt();
  resetLimiter = false;
  StartCoroutine(ResetCooldown());
}

Routine GameManagerStunt::ResetCooldown() {
  co_await WaitForSeconds(kResetCooldown);
  resetLimiter = true;
}

void GameManagerStunt::RegisterOps() {
  ModeManager::RegisterOps();
  Ops::Method<GameManagerStunt>("GameManagerStunt.ResetCar", &GameManagerStunt::ResetCar);
  Ops::Method<GameManagerStunt>("GameManagerStunt.WatchContinue", &GameManagerStunt::WatchContinue);
}

}  // namespace orv
