#pragma once
// The parking mode: drive into the marked spot without touching an obstacle
// and bring the car to rest with both of the spot's zones occupied. One
// contact with an obstacle ends the run; from level 4 on, after 16 s of
// driving, a rewarded ad may buy one continue per run.
//
// Buttons: the shared "Mode.*" operations and "GameManagerParking.WatchToContinue".
#include "modes/level_data.h"
#include "modes/mode_manager.h"
#include "platform/core/object.h"

namespace orv {

class Rigidbody;

class GameManagerParking : public ModeManager {
 public:
  static inline Ref<GameManagerParking> instance;

  static constexpr float kRestSpeed = 0.01f;             // m/s
  static constexpr float kContinueAfterSeconds = 16.0f;  // of driving
  static constexpr int kFirstContinueLevelIndex = 3;     // level 4
  static constexpr float kDim = 0.8f;
  static constexpr int kBonusMin = 100, kBonusMaxExclusive = 300;

  // ---- set when the scene is authored
  LevelData levelData;
  Ref<GameObject> watchVideo;  // the continue offer, with its WaitDestroy
  Ref<GameObject> gameOver;
  Ref<Text> parkingEarningText, bonusText;  // totalText is the frame's

  // ---- the run
  bool isCrashed = false;
  bool isFrontColliding = false;
  bool isBackColliding = false;
  Ref<Rigidbody> carRigidbody;
  bool onlyOnceRewarded = true;
  bool isRewardedFinished = false;
  float levelTimeForRewarded = 0;
  Ref<GameObject> level;  // the instantiated level template
  int earnings = 0;       // base + bonus of a won run

  // Whether a car moving at `speed` with these zones occupied has parked.
  static bool IsParked(float speed, bool front, bool back);
  // Whether a crash now makes the continue offer.
  bool ContinueOffered() const;

  void WatchToContinue();
  void CarCrashed();
  void ShowGameOverAfterVideo();
  void AdFinishedContinue();
  void AdClosedContinue();
  void AdFailedToShowContinue();

  void Init();
  void CreatePlayerCar();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static void RegisterOps();

 private:
  void GameOverCheck();
  void FinishCheck();
  void RemoveContinueHandlers();
};

}  // namespace orv
