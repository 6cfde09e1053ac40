#pragma once
// The driving controls of the online scene: the same pedals, arrows, wheel
// and tilt as the single-player set (no NOS, boost always on). Starting it
// puts it in charge of the car's record; the online scene hands that back
// when the player leaves the room.
#include <functional>

#include "driving/driving_control_set.h"
#include "platform/core/routine.h"

namespace orv {

class MobileMultiControl : public DrivingControlSet {
 public:
  static constexpr const char* kCheckLog = "check controller called in mobile buttons";

  Ref<GameObject> gear;

  // The player's car once the online scene's manager has it; until that
  // manager is in, the active player vehicle.
  static inline std::function<CarController*()> onlinePlayerCar;
  static CarController* OnlinePlayerCar();

  static MobileMultiControl* instance();

  void Start() override;

 protected:
  CarController* drivenCar() const override { return OnlinePlayerCar(); }
  bool inCharge() const override;
  float brakeOffsetX() const override { return -125; }
  void ShowExtraButtons() override;
  void HideExtraButtons() override;
  void ReadExtraInputs() override { boostInput = 1; }

 private:
  Routine TakeVehicle();
};

}  // namespace orv
