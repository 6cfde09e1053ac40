#pragma once
// The drive and reverse buttons of the dashboard. At start it puts the
// player's car into semi-automatic gear, so that it no longer turns to reverse
// by itself at a standstill; these buttons choose the direction instead.
//
// Set_D selects reverse and Set_R the first forward gear: the buttons of the
// scene are wired by what they do, not by these names.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace orv {

class CarController;
class GearControl;

class SetAutoGearState : public Component {
 public:
  static constexpr const char* kOnlineSceneName = "Multi";
  static constexpr const char* kNoVehicleLog = "scene manager player null";

  Ref<GearControl> gearControl;

  void Set_D();
  void Set_R();

  static void RegisterOperations();
  // Turns the semi-automatic gearbox of a car on.
  static void SemiAutomatic(CarController* car);

  void Start() override;
  void Update() override;

 private:
  Routine TurnOnSemiAutomatic();
  void Select(int direction);

  bool padBack_ = false, padDrive_ = false;  // shoulder buttons last frame
};

}  // namespace orv
