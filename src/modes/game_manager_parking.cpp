#include "modes/game_manager_parking.h"

#include "ads/ads_manager.h"
#include "core/save_manager.h"
#include "core/utils.h"
#include "modes/car_crash.h"
#include "modes/car_position.h"
#include "modes/level_index.h"
#include "modes/wait_destroy.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/ops.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {
const Vector3 kDefaultStart{0, 0, 4};
}

bool GameManagerParking::IsParked(float speed, bool front, bool back) {
  return speed < kRestSpeed && front && back;
}

bool GameManagerParking::ContinueOffered() const {
  return levelTimeForRewarded >= kContinueAfterSeconds && RewardedReady() && onlyOnceRewarded &&
         levelIndex >= kFirstContinueLevelIndex;
}

// ---- scene start ---------------------------------------------------------------

void GameManagerParking::Awake() {
  if (!instance)
    instance = this;
  else if (instance.get() != this)
    Destroy(gameObject());
  Init();
  CreatePlayerCar();
  CarSettings::instance().onlineControllerEnabled = false;
}

void GameManagerParking::Init() {
  const int selected = SelectedLevel();
  levelIndex = selected - 1;
  const int count = static_cast<int>(levelData.levels.size());
  realLevelIndex = LevelIndex::Parking(selected, count);
  carPos = kDefaultStart;
  carRot = Quaternion{};
  if (count == 0) {
    Debug::LogError("GameManagerParking: the level catalogue is empty; no level to build");
    return;
  }
  const Levels& entry = levelData.levels[static_cast<size_t>(realLevelIndex)];
  Template t = Template::Find(entry.levelTemplate);
  if (!t) {
    Debug::LogError("GameManagerParking: no level template \"" + entry.levelTemplate + "\"");
    return;
  }
  level = Instantiate(t, Vector3{}, Quaternion{});
  if (CarPosition* start = level ? level->GetComponentInChildren<CarPosition>(true) : nullptr) {
    carPos = start->transform().position();
    carRot = start->transform().rotation();
  }
}

void GameManagerParking::CreatePlayerCar() {
  std::string name = playerCars.cars.empty() ? kPlayerCarTemplate : playerCars.cars.front();
  if (!Template::Has(name)) {
    Debug::LogWarning("GameManagerParking: no car template \"" + name + "\"; using " +
                      kPlayerCarTemplate);
    name = kPlayerCarTemplate;
  }
  currentCar = CarSceneManager::SpawnPlayerVehicle(Template::Find(name), carPos, carRot);
  if (CarController* car = currentCar.get()) car->gameObject()->AddComponent<CarCrash>();
}

void GameManagerParking::Start() {
  onlyOnceRewarded = true;
  isRewardedFinished = false;
  ShowRadio(true);
  updateControl = true;
  if (CarController* car = currentCar.get()) carRigidbody = car->rigidbody();
}

void GameManagerParking::OnEnable() {
  CarCrash::AddOnCarCrash(this, &GameManagerParking::CarCrashed);
}

void GameManagerParking::OnDisable() {
  CarCrash::RemoveOnCarCrash(this, &GameManagerParking::CarCrashed);
}

// ---- the run -------------------------------------------------------------------

void GameManagerParking::Update() {
  if (updateControl) GameOverCheck();
  if (updateControl) FinishCheck();
  if (updateControl) levelTimeForRewarded += Time::deltaTime();
}

void GameManagerParking::CarCrashed() { isCrashed = true; }

void GameManagerParking::GameOverCheck() {
  if (!isCrashed) return;
  const bool offer = ContinueOffered();
  StopRun(kDim);
  if (offer && watchVideo) {
    watchVideo->SetActive(true);
    if (auto* wait = watchVideo->GetComponent<WaitDestroy>())
      wait->filledAction.Add(this, &GameManagerParking::ShowGameOverAfterVideo);
  } else {
    if (gameOver) gameOver->SetActive(true);
    ShowInterstitial();
  }
  ShowRadio(false);
}

void GameManagerParking::FinishCheck() {
  Rigidbody* rb = carRigidbody.get();
  if (!rb || !IsParked(rb->velocity().magnitude(), isFrontColliding, isBackColliding)) return;
  StopRun(kDim);
  if (completed) completed->SetActive(true);
  DisableDoubleIfNoAd();

  const int bonus = Random::Range(kBonusMin, kBonusMaxExclusive);
  const int base = levelData.levels.empty()
                       ? 0
                       : levelData.levels[static_cast<size_t>(realLevelIndex)].levelBonus;
  earnings = base + bonus;
  TextCountAnim(parkingEarningText, base, 0.4f);
  TextCountAnim(bonusText, bonus, 0.9f);
  TextCountAnim(totalText, earnings, 1.4f);

  if (SaveManager* save = Save()) {
    save->SetPlayerMoney(save->PlayerMoney() + earnings);
    save->SetUnlockedParking(UnlockAfterWin(save->UnlockedParking(), levelIndex));
  }
  ShowRadio(false);
  if (SaveManager* save = Save()) save->SaveGameData();
}

// ---- the continue offer ----------------------------------------------------------

void GameManagerParking::ShowGameOverAfterVideo() {
  if (gameOver) gameOver->SetActive(true);
}

void GameManagerParking::WatchToContinue() {
  if (watchVideo) watchVideo->SetActive(false);
  onlyOnceRewarded = false;
  Utils::AlphaRectOff(background);
  AdsManager::OnRewardedFailedAction.Add(this, &GameManagerParking::AdFailedToShowContinue);
  AdsManager::OnRewardUserAction.Add(this, &GameManagerParking::AdFinishedContinue);
  AdsManager::OnRewardedClose.Add(this, &GameManagerParking::AdClosedContinue);
  ShowRewardedAd();
}

void GameManagerParking::RemoveContinueHandlers() {
  AdsManager::OnRewardedFailedAction.Remove(this, &GameManagerParking::AdFailedToShowContinue);
  AdsManager::OnRewardUserAction.Remove(this, &GameManagerParking::AdFinishedContinue);
  AdsManager::OnRewardedClose.Remove(this, &GameManagerParking::AdClosedContinue);
}

void GameManagerParking::AdFinishedContinue() {
  RemoveContinueHandlers();
  isCrashed = false;
  isRewardedFinished = true;
  if (watchVideo) watchVideo->SetActive(false);
  ShowControls(true);
  updateControl = true;
}

void GameManagerParking::AdClosedContinue() {
  RemoveContinueHandlers();
  if (isRewardedFinished) return;
  Utils::AlphaRect(background, kDim);
  if (gameOver) gameOver->SetActive(true);
}

void GameManagerParking::AdFailedToShowContinue() {
  RemoveContinueHandlers();
  if (watchVideo) watchVideo->SetActive(false);
  if (gameOver) gameOver->SetActive(true);
}

void GameManagerParking::RegisterOps() {
  ModeManager::RegisterOps();
  Ops::Method<GameManagerParking>("GameManagerParking.WatchToContinue",
                                  &GameManagerParking::WatchToContinue);
}

}  // namespace orv
