#pragma once
// The run frame every mode manager shares: the panels of a mode scene,
// pausing and resuming, restarting, the next level and the way back to the
// menu, the result count-ups, double earnings by rewarded ad, and the steps
// that end a run. A mode manager derives from it and adds its own checks.
//
// Buttons reach the live manager through "Mode.Pause", "Mode.Continue",
// "Mode.Settings", "Mode.SettingsBack", "Mode.Restart", "Mode.NextLevel",
// "Mode.MainMenu", "Mode.NormalizeTime" and "Mode.DoubleEarnings".
#include "core/player_cars.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orv {

class CarController;
class SaveManager;

class ModeManager : public Component {
 public:
  static constexpr float kCountUpSeconds = 0.5f;

  // ---- set when the scene is authored
  PlayerCars playerCars;
  Ref<RectTransform> background;  // full-screen dimming overlay
  Ref<GameObject> pause;
  Ref<GameObject> settings;
  Ref<GameObject> controlCanvas;  // the driving controls
  Ref<GameObject> hud;            // the pause button and level display
  Ref<GameObject> completed;
  Ref<Button> doubleButton;
  Ref<GameObject> doubleShine;  // the shine effect on the double button
  Ref<Text> totalText;          // the total earnings the double button doubles

  // ---- the run
  int levelIndex = 0;      // selectedLevel - 1
  int realLevelIndex = 0;  // the catalogue entry played
  Ref<CarController> currentCar;
  Vector3 carPos;
  Quaternion carRot;
  bool updateControl = true;
  int countVal = 0;
  int countValDouble = 0;

  // ---- buttons
  void Pause();
  void Continue();
  void Settings();
  void SettingsBack();
  void Restart();
  void NextLevel();
  void MainMenu();
  void NormalizeTime();
  void DoubleEarnings();

  // Detaches the player camera when it rides on the hood, so a scene load
  // does not take it down with the car.
  void CheckCamera();
  // Counts `text` up as a plain integer from 0 (or `current`) to `max` in
  // 0.5 s of scaled time, starting after `delay` seconds.
  void TextCountAnim(Text* text, int max, float delay);
  void TextCountAnim(Text* text, int current, int max, float delay);

  // Rewarded-ad outcomes of double earnings.
  void AdFinishedDouble();
  void AdFailedToShowDouble();

  // The unlock step of a won level: the counter moves on only when the level
  // won is the highest one reached.
  static int UnlockAfterWin(int unlocked, int levelIndex);

  static void RegisterOps();

 protected:
  // Zeroes the driver inputs the on-screen controls feed.
  void ResetCarInputs();
  // Shows or hides the driving controls; the car obeys the player only while
  // they show, keyboard included.
  void ShowControls(bool show);
  // The first steps of every ending: inputs reset, checks stopped, controls
  // hidden, background dimmed.
  void StopRun(float dim);
  // Leaves the double button visible but off when no rewarded ad is ready.
  void DisableDoubleIfNoAd();
  void SetDoubleButtonOff();
  // The car template at `index` of the catalogue (the first one when the
  // index is outside it), or the car package's own when that template is
  // not registered.
  Template CarTemplate(int index) const;
  // The selected level number (1 when no save manager lives).
  static int SelectedLevel();
  static SaveManager* Save();
  static bool RewardedReady();
  static void ShowRewardedAd();
  static void ShowInterstitial();
  static void ShowRadio(bool show);
  // Pauses or resumes every sound of the loaded scenes.
  static void PauseAudio(bool paused);
};

}  // namespace orv
