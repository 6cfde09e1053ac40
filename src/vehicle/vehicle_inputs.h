#pragma once
// A driver input record that on-screen controls fill and the car reads.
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

  // The record of the single-player on-screen controls and the one of the
  // online controls.
  static VehicleInputs mobile;
  static VehicleInputs multi;
};

inline VehicleInputs VehicleInputs::mobile;
inline VehicleInputs VehicleInputs::multi;

}  // namespace orv
