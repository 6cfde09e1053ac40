#pragma once
// The slalom mode: pass the course's gates one after the other before the
// time runs out, touching no obstacle. Only the current gate stands; passing
// the last one wins. Past the end of the catalogue the levels come round
// again with less time.
//
// Buttons: the shared "Mode.*" operations.
#include "modes/level_data_slalom.h"
#include "modes/mode_manager.h"
#include "platform/core/object.h"

namespace orv {

class SlalomManager;

class GameManagerSlalom : public ModeManager {
 public:
  static inline Ref<GameManagerSlalom> instance;

  static constexpr float kDim = 0.8f;
  static constexpr float kWarningSeconds = 10;
  static constexpr int kBonusMin = 100, kBonusMaxExclusive = 300;
  static constexpr float kStartTime = 30;

  // ---- set when the scene is authored
  LevelDataSlalom levelData;
  Ref<GameObject> gameOver;
  Ref<Text> failReason;  // why the run was lost, on the failure panel
  Ref<Text> timeMin, timeSec;
  Ref<Text> flagsText;                        // gates passed of all, under the clock
  Ref<Text> slalomScoreText, bonusScoreText;  // totalEarningText is the frame's totalText

  // ---- the run
  float totalTime = kStartTime;
  Ref<SlalomManager> slalomManager;
  int currentFlag = 0;
  int totalFlags = 0;
  bool isCrashed = false;
  bool isFinished = false;
  bool doOnce = true;
  Ref<GameObject> level;
  int earnings = 0;  // base + bonus of a won run

  // The time limit of a level whose catalogue entry has `levelTime` and
  // `maxMargin`, in round `cycle` of the catalogue (0 the first).
  static float LevelTime(float levelTime, float maxMargin, int cycle);

  void ShowNextSlalom();
  void CarCrashed();

  void Init();
  void CreatePlayerCar();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static void RegisterOps();

 private:
  void Lost(bool timeUp);
  void Won();
  void ShowTime();
  void ShowFlags();
  void PlayWarning();
};

}  // namespace orv
