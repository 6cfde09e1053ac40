#pragma once
// The driver-input record of a car: every source of driving input (the
// on-screen controls, the keyboard and gamepad through the one key map,
// scripts, the network) writes into the record of the car it drives, and the
// car reads only this record.
namespace orv {

struct VehicleInputs {
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1
  float steer = 0;     // -1..1
  float clutch = 0;
  float handbrake = 0;
  float boost = 0;
  int gear = 0;
  float orbitX = 0, orbitY = 0;  // camera orbit drag
  float scroll = 0;

  // Lets go of the pedals, the wheel, the handbrake and the boost.
  void Release() { throttle = brake = steer = handbrake = boost = 0; }
};

}  // namespace orv
