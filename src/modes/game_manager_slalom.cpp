#include "modes/game_manager_slalom.h"

#include <cmath>
#include <cstdio>

#include "core/save_manager.h"
#include "modes/car_crash.h"
#include "modes/car_position.h"
#include "modes/level_index.h"
#include "modes/slalom_manager.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/core/tween.h"
#include "settings/localize.h"
#include "settings/localized_text.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {
const Vector3 kDefaultStart{12, 0, 4};
constexpr Color kWarningRed{0.95f, 0.18f, 0.16f, 1};
constexpr Color kWhite{1, 1, 1, 1};

std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}
}  // namespace

float GameManagerSlalom::LevelTime(float levelTime, float maxMargin, int cycle) {
  if (cycle >= 3) return levelTime - maxMargin + 2.0f;
  if (cycle == 2) return levelTime - maxMargin / 2.0f + 1.0f;
  if (cycle == 1) return levelTime - maxMargin / 3.0f + 1.0f;
  return levelTime;
}

// ---- scene start ---------------------------------------------------------------

void GameManagerSlalom::Awake() {
  if (!instance)
    instance = this;
  else if (instance.get() != this)
    Destroy(gameObject());
  Init();
  CreatePlayerCar();
}

void GameManagerSlalom::Init() {
  const int selected = SelectedLevel();
  levelIndex = selected - 1;
  const int count = static_cast<int>(levelData.levels.size());
  const LevelIndex::Cycled at = LevelIndex::Slalom(selected, count);
  realLevelIndex = at.index;
  carPos = kDefaultStart;
  carRot = Quaternion::Euler(0, 180, 0);
  if (count == 0) {
    Debug::LogError("GameManagerSlalom: the level catalogue is empty; no level to build");
    return;
  }
  const LevelsSlalom& entry = levelData.levels[static_cast<size_t>(realLevelIndex)];
  totalTime = LevelTime(entry.levelTime, entry.maxMargin, at.cycle);
  Template t = Template::Find(entry.levelTemplate);
  if (!t) {
    Debug::LogError("GameManagerSlalom: no level template \"" + entry.levelTemplate + "\"");
    return;
  }
  level = Instantiate(t, Vector3{}, Quaternion{});
  if (!level) return;
  if (CarPosition* start = level->GetComponentInChildren<CarPosition>(true)) {
    carPos = start->transform().position();
    carRot = start->transform().rotation();
  }
  slalomManager = level->GetComponentInChildren<SlalomManager>(true);
  totalFlags = slalomManager ? static_cast<int>(slalomManager->flags.size()) : 0;
  currentFlag = 0;
  isFinished = false;
  updateControl = true;
}

void GameManagerSlalom::CreatePlayerCar() {
  // Built from its template like any scene object, then handed to the
  // player: the driving controls and the camera follow the registered car.
  const Template t = CarTemplate(0);
  GameObject* go = Instantiate(t, carPos, carRot);
  CarController* car = go ? go->GetComponentInChildren<CarController>(true) : nullptr;
  if (!car) {
    Debug::LogError("GameManagerSlalom: template \"" + t.name() + "\" holds no car");
    return;
  }
  CarSettings::instance().behaviorIndex = 0;
  CarSceneManager::RegisterPlayerVehicle(car);
  currentCar = car;
  car->gameObject()->AddComponent<CarCrash>();
}

void GameManagerSlalom::Start() {
  ShowRadio(true);
  ShowFlags();
}

void GameManagerSlalom::ShowFlags() {
  if (flagsText)
    LocalizedText::Bind(flagsText, "mode.gates", "Gates",
                        " " + std::to_string(currentFlag) + "/" + std::to_string(totalFlags));
}

void GameManagerSlalom::OnEnable() {
  CarCrash::AddOnCarCrash(this, &GameManagerSlalom::CarCrashed);
}

void GameManagerSlalom::OnDisable() {
  CarCrash::RemoveOnCarCrash(this, &GameManagerSlalom::CarCrashed);
}

// ---- the run -------------------------------------------------------------------

void GameManagerSlalom::ShowTime() {
  // Minutes and seconds of the time left, taken from whole milliseconds.
  const long ms = std::lround(std::max(0.0f, totalTime) * 1000.0f);
  if (timeMin) timeMin->text = TwoDigits(static_cast<int>(ms / 60000));
  if (timeSec) timeSec->text = TwoDigits(static_cast<int>((ms / 1000) % 60));
}

void GameManagerSlalom::PlayWarning() {
  Text* sec = timeSec.get();
  if (!sec) return;
  sec->color = kWarningRed;
  Ref<Text> ref(sec);
  GameObject* go = sec->gameObject();
  const Vector3 size = go->transform().localScale();
  Tween::Scale(go, size * 1.1f, 0.5f).SetLoopPingPong(20).SetOnComplete([ref] {
    if (Text* t = ref.get()) t->color = kWhite;
  });
}

void GameManagerSlalom::Update() {
  if (!updateControl) return;
  ShowTime();
  totalTime -= Time::deltaTime();
  if (totalTime <= kWarningSeconds && doOnce) {
    doOnce = false;
    PlayWarning();
  }
  if (totalTime <= 0) {
    updateControl = false;
    Lost(true);
  }
}

void GameManagerSlalom::ShowNextSlalom() {
  if (!updateControl) return;
  if (SlalomManager* s = slalomManager.get()) s->NextObject();
  currentFlag += 1;
  ShowFlags();
  if (currentFlag >= totalFlags) Won();
}

void GameManagerSlalom::CarCrashed() {
  isCrashed = true;
  Lost(false);
}

void GameManagerSlalom::Lost(bool timeUp) {
  if (isFinished) return;
  StopRun(kDim);
  ShowRadio(false);
  if (failReason)
    LocalizedText::Bind(failReason, timeUp ? "result.timeup" : "result.crashed",
                        timeUp ? "Time is up" : "You crashed");
  if (gameOver) gameOver->SetActive(true);
  ShowInterstitial();
}

void GameManagerSlalom::Won() {
  StopRun(kDim);
  isFinished = true;
  if (completed) completed->SetActive(true);
  DisableDoubleIfNoAd();

  const int bonus = Random::Range(kBonusMin, kBonusMaxExclusive);
  const int base = levelData.levels.empty()
                       ? 0
                       : levelData.levels[static_cast<size_t>(realLevelIndex)].levelBonus;
  earnings = base + bonus;
  TextCountAnim(slalomScoreText, base, 0.3f);
  TextCountAnim(bonusScoreText, bonus, 0.6f);
  TextCountAnim(totalText, earnings, 0.9f);

  ShowRadio(false);
  if (SaveManager* save = Save()) {
    save->SetPlayerMoney(save->PlayerMoney() + earnings);
    save->SetUnlockedSlalom(UnlockAfterWin(save->UnlockedSlalom(), levelIndex));
    save->SaveGameData();
  }
  ShowInterstitial();
}

void GameManagerSlalom::RegisterOps() { ModeManager::RegisterOps(); }

}  // namespace orv
