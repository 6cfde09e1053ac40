#pragma once
// The driving controls of the single-player scenes: pedals, arrows or the
// steering wheel or tilt, handbrake and NOS, plus the dashboard's lamps
// (indicators and headlights) and its click operations, registered as
// "MobileButtons.<Name>".
#include "driving/driving_control_set.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace orv {

class Image;

class MobileButtons : public DrivingControlSet {
 public:
  static constexpr Color hazardOn = Color::FromBytes(255, 50, 50, 255);
  static constexpr Color headlightOn = Color::FromBytes(0, 100, 255, 255);
  static constexpr Color indicatorOn = Color::green();

  Ref<HoldButton> NOSButton;
  Ref<GameObject> gearButton;
  Ref<GameObject> joystick;
  Ref<Image> indicatorLeftImg;
  Ref<Image> indicatorRightImg;
  Ref<Image> indicatorAllImg;
  Ref<Image> headlightImg;
  bool isAnyIndicatorOn = false;

  // The scene's control set, looked up on first use.
  static MobileButtons* instance();
  // Lets go of the pedals, wheel and handbrake in the player's car's record.
  static void ResetCarInputs();
  static void RegisterOperations();

  void HeadlightOn();
  void HeadlightOff();

  // Dashboard clicks, acting on the player's car.
  void Headlights();
  void LeftIndicator();
  void RightIndicator();
  void HazardLights();
  void Horn();
  void ChangeCamera();
  void StartEngine();

  void Start() override;

 protected:
  CarController* drivenCar() const override;
  bool inCharge() const override;
  float brakeOffsetX() const override { return -122; }
  void ShowExtraButtons() override;
  void HideExtraButtons() override;
  void ReadExtraInputs() override;
  void AfterInputs(CarController* car) override;

 private:
  Routine TakeVehicle();
  void ToggleIndicator(int target);
  void TintIndicators(CarController* car);

  static inline Ref<MobileButtons> instance_;
  int shownHeadlight_ = -1;  // the car's low beams as the lamp last showed them
};

}  // namespace orv
