#pragma once
// Engine, clutch and gearbox of the car, free of any physics engine: it turns
// the pedals and the speed of the driven wheels into torque at those wheels.
//
// Gears: currentGear() is -1 reverse, 0 neutral, 1..N forward; direction()
// is its sign. Forward gears change by themselves in both modes. In the
// automatic mode the direction changes by itself too: holding the brake at a
// standstill selects reverse, where the pedals swap (brake drives backwards,
// throttle brakes), and throttle at a standstill selects first gear again. In
// the semi-automatic mode the driver picks drive, neutral or reverse.
#include "platform/physics/car_params.h"

namespace orv {

class Drivetrain {
 public:
  struct Input {
    float throttle = 0;          // 0..1
    float brake = 0;             // 0..1
    float forwardSpeed = 0;      // m/s along the car's heading, negative backwards
    float drivenWheelSpeed = 0;  // rad/s of the driven wheels, forward positive
  };
  struct Output {
    float wheelTorque = 0;        // N m at the driven wheels together, forward positive
    float engineBrakeTorque = 0;  // N m at the driven wheels together, resisting motion
    float brakePedal = 0;         // 0..1 after the pedal swap of reverse
    bool clutchOpen = false;
  };

  explicit Drivetrain(const CarParams& params = CarParams());
  void SetParams(const CarParams& params);

  Output Update(const Input& in, float dt);

  int currentGear() const { return gear_; }
  int direction() const { return gear_ > 0 ? 1 : (gear_ < 0 ? -1 : 0); }
  int gearCount() const { return static_cast<int>(params_.gearRatios.size()); }
  float engineRPM() const { return rpm_; }
  bool shifting() const { return shiftTimer_ > 0; }

  bool engineRunning() const { return running_; }
  void SetEngineRunning(bool on) { running_ = on; }
  void ToggleEngine() { running_ = !running_; }

  // One gear up or down through R, N, 1..N.
  void ShiftUp();
  void ShiftDown();
  // The dashboard's gear control: 0 first forward gear, 1 neutral, 2 reverse.
  // Turns the semi-automatic mode on.
  void SetGearControl(int choice);

  bool semiAutomaticGear = false;
  bool useNOS = false;
  float boostInput = 0;       // 0..1
  float maxEngineTorque = 0;  // N m, from the params; may be changed at run time
  float nosAmount = 1;        // 0..1 of the tank
  bool boosting() const { return boosting_; }

  // Share 0..1 of the peak torque at this rpm.
  float TorqueShare(float rpm) const;
  // Back to first gear at idle, no shift pending.
  void Reset();

 private:
  float TotalRatio() const;
  void StartShift(int gear);

  CarParams params_;
  int gear_ = 1;
  float rpm_ = 0;
  float shiftTimer_ = 0;
  bool running_ = true;
  bool boosting_ = false;
};

}  // namespace orv
