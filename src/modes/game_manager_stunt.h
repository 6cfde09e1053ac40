#pragma once
// The stunt mode: drive an elevated course of ramps, jumps, bridges and
// banked turns to its finish zone and come to rest there. Falling off loses
// the run, unless a checkpoint has been passed: then a rewarded ad puts the
// car back on the latest one. Touching obstacles does not end a stunt run.
//
// Buttons: the shared "Mode.*" operations, "GameManagerStunt.ResetCar" and
// "GameManagerStunt.WatchContinue".
#include "modes/level_data.h"
#include "modes/mode_manager.h"
#include "platform/core/object.h"

namespace orv {

class AudioSource;
class Rigidbody;
class StuntCp;

class GameManagerStunt : public ModeManager {
 public:
  static inline Ref<GameManagerStunt> instance;

  static constexpr float kRestSpeed = 0.02f;  // m/s
  static constexpr float kDim = 0.9f;
  static constexpr float kDimOffer = 0.7f;
  static constexpr float kResetCooldown = 1.4f;
  static constexpr int kBonusMin = 100, kBonusMaxExclusive = 300;

  // ---- set when the scene is authored
  LevelData levelData;
  Ref<GameObject> gameOver;
  Ref<GameObject> watchContinue;  // the continue offer, with its StuntWatchContinue
  Ref<AudioSource> coinSound;
  Ref<GameObject> cpInfoText;                // the checkpoint notice, with its StuntCpInfo
  Ref<Text> stuntScoreText, bonusScoreText;  // totalEarningText is the frame's totalText

  // ---- the run
  bool isFallDown = false;
  Ref<StuntCp> latestCp;
  bool isFinishTrigger = false;
  Ref<Rigidbody> carRigidbody;
  int levelBonus = 0;  // the stunt bonus of this level
  int carIndex = 0;
  bool resetLimiter = true;
  Ref<GameObject> level;
  int earnings = 0;  // what a won run paid

  // The stunt bonus of the catalogue entry played.
  static int StuntBonus(int realLevelIndex);
  // Whether a car moving at `speed` with the finish zone occupied has finished.
  static bool IsFinished(float speed, bool inside);

  void ResetCar();
  void WatchContinue();
  void PlayCpSound();
  void WatchRewardedTimeFinished();
  void AdFinishedContinue();
  void AdFailedToShowContinue();

  void CreateStunt();
  void CreatePlayerCar();

  void Awake() override;
  void Start() override;
  void Update() override;

  static void RegisterOps();

 private:
  void FallCheck();
  void FinishCheck();
  void ShowGameOver();
  void SetCarFrozen(bool frozen);
  void RemoveContinueHandlers();
  Routine ResetCooldown();
};

}  // namespace orv
