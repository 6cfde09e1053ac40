#pragma once
// The drift mode: collect the level's target of drift points before the time
// runs out. DriftManager on the car scores the drifts and drives the display
// here (total, chain points, multiplier, grace radial); when the countdown
// ends the run is won at or above the target and pays the score, the level
// bonus and the combo count.
//
// Buttons: the shared "Mode.*" operations.
#include "modes/level_data_drift.h"
#include "modes/mode_manager.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace orv {

class GameManagerDrift : public ModeManager {
 public:
  static inline Ref<GameManagerDrift> instance;

  static constexpr float kDim = 0.8f;
  static constexpr float kTorqueRaise = 0.1f;
  static constexpr int kDriftBehaviour = 2;
  static constexpr int kComboPay = 120;

  // ---- set when the scene is authored
  LevelDataDrift levelData;
  Ref<GameObject> tryAgain;
  Ref<Text> timeMin, timeSec;
  Ref<Text> targetScoreText;
  Ref<Text> totalDriftScoreText;
  Ref<Text> instantDriftScoreText;
  Ref<Text> X_MultiplierText;
  Ref<GameObject> driftScoreEffect;  // the chain display
  Ref<Slider> driftLoseTimeSlider;
  Ref<Image> driftLoseTimeRadial;  // draws the slider's value as a ring
  Ref<Text> driftScoreText, bonusScoreText, comboScoreText;  // totalText is the total

  // ---- the run
  float totalTime = 30;  // seconds left
  int totalDriftScore = 0;
  int targetScore = 0;
  int comboCount = 0;
  int cycle = 0;  // rounds past the end of the catalogue
  int earnings = 0;
  Ref<GameObject> level, barrierMap;

  // Display operations DriftManager calls.
  void OnDriftPointEarned(int realInstantScore, int instantScore);
  void Increase_X_MultiplierText(float multiplier, bool firstMultiplier);
  void SetDriftLooseTimeRadial(float value);

  // "MM" and "SS" of a time left in seconds, to the nearest millisecond.
  static void SplitTime(float seconds, int& minutes, int& secs);
  // "x1", "x1.1", "x2".
  static std::string MultiplierLabel(float multiplier);

  void Init();
  void CreatePlayerCar();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void RegisterOps();

 private:
  void Countdown();
  void Won();
  void Lost();
  void ComboCountAnim(float delay);

  int behaviourBefore_ = 0;
};

}  // namespace orv
