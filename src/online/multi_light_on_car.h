#pragma once
// Shows on a car what its owner switches on their own screen: indicators,
// hazards, low beams and the horn arrive as light event 0 and apply to this
// car only when the owner sent them.
//
// Light event (the wire format): code 0, to all other players, reliable;
// payload [sender's actor number, command], both 32-bit integers.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class CarController;
struct NetEvent;

class MultiLightOnCar : public Component {
 public:
  static constexpr uint8_t kLightEventCode = 0;
  // Commands of the light event.
  enum Command : int32_t {
    kHazard = 0,
    kLeft = 1,
    kRight = 2,
    kLowBeamsOn = 3,
    kHorn = 4,
    kIndicatorsOff = 10,
    kIndicatorsOff2 = 11,  // never sent; taken as off
    kIndicatorsOff3 = 12,  // never sent; taken as off
    kLowBeamsOff = 13,
  };

  Ref<CarController> car;
  int32_t localActorNum = 0;  // the actor who owns this car

  // Applies one command to the car; false for a number that is none.
  static bool Apply(CarController& car, int32_t command);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnEvent(const NetEvent& e);

 private:
  bool listening_ = false;
};

}  // namespace orv
