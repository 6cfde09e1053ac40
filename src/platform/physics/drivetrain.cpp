/*
 * Turns the pedals and the driven wheels' speed into wheel torque, once per Update call. Update
 * first settles the direction and the roles of the pedals, then decides on a gear change from the
 * rpm the previous call left, then derives the new rpm and last the torque. Neutral, a pending
 * shift and a stopped engine open the clutch, which cuts the torque and lets the engine turn apart
 * from the wheels. Gear, shift timer, rpm and boost tank carry over between calls.
 */
#include "platform/physics/drivetrain.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * Mathf::PI);
constexpr float kStandstill = 0.5f;  // m/s
}  // namespace

Drivetrain::Drivetrain(const CarParams& params) {
  SetParams(params);
  Reset();
}

void Drivetrain::SetParams(const CarParams& params) {
  params_ = params;
  // Replaces any torque limit that was set at run time.
  maxEngineTorque = params.maxEngineTorque;
  // The new gearbox may have fewer gears, and TotalRatio indexes the ratios with gear_ - 1.
  gear_ = std::clamp(gear_, -1, gearCount());
}

void Drivetrain::Reset() {
  gear_ = 1;
  shiftTimer_ = 0;
  rpm_ = running_ ? params_.idleRpm : 0.0f;
  boosting_ = false;
}

float Drivetrain::TorqueShare(float rpm) const {
  const auto& c = params_.torqueCurve;
  if (c.empty()) return 1.0f;
  if (rpm <= c.front().x) return c.front().y;
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (rpm <= c[i].x) {
      // The curve must be sorted by rising rpm. Between points (1000, 0.5) and (3000, 0.9), 2000
      // rpm gives t = 0.5 and a share of 0.7.
      float t = (rpm - c[i - 1].x) / std::max(c[i].x - c[i - 1].x, 1.0f);
      return c[i - 1].y + (c[i].y - c[i - 1].y) * t;
    }
  }
  return c.back().y;
}

float Drivetrain::TotalRatio() const {
  if (gear_ > 0)
    return params_.gearRatios[static_cast<std::size_t>(gear_ - 1)] * params_.finalDrive;
  if (gear_ < 0) return params_.reverseRatio * params_.finalDrive;
  return 0.0f;
}

void Drivetrain::StartShift(int gear) {
  gear_ = std::clamp(gear, -1, gearCount());
  shiftTimer_ = params_.shiftTime;
}

void Drivetrain::ShiftUp() { StartShift(gear_ + 1); }
void Drivetrain::ShiftDown() { StartShift(gear_ - 1); }

void Drivetrain::SetGearControl(int choice) {
  semiAutomaticGear = true;
  if (choice == 0)
    StartShift(1);
  else if (choice == 1)
    StartShift(0);
  else if (choice == 2)
    StartShift(-1);
}

Drivetrain::Output Drivetrain::Update(const Input& in, float dt) {
  const bool standstill = std::fabs(in.forwardSpeed) < kStandstill;
  if (!semiAutomaticGear && standstill) {
    if (gear_ >= 0 && in.brake > 0.1f && in.throttle < 0.05f) {
      gear_ = -1;
      // With no shift time pending, a running engine drives in the new direction within this same
      // call.
      shiftTimer_ = 0;
    } else if (gear_ <= 0 && in.throttle > 0.1f && in.brake < 0.05f) {
      gear_ = 1;
      shiftTimer_ = 0;
    }
  }
  float drivePedal = Mathf::Clamp01(in.throttle);
  float brakePedal = Mathf::Clamp01(in.brake);
  if (!semiAutomaticGear && gear_ < 0) std::swap(drivePedal, brakePedal);

  // The timer keeps a second change from starting before the first is done, so one high rpm
  // reading moves up a single gear.
  if (gear_ >= 1 && shiftTimer_ <= 0) {
    if (rpm_ > params_.shiftUpRpm && gear_ < gearCount() && drivePedal > 0.1f) {
      StartShift(gear_ + 1);
    } else if (rpm_ < params_.shiftDownRpm && gear_ > 1) {
      StartShift(gear_ - 1);
    }
  }
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

  Output out;
  out.brakePedal = brakePedal;
  out.clutchOpen = gear_ == 0 || shiftTimer_ > 0 || !running_;
  const float ratio = TotalRatio();
  const float wheelRpm = std::fabs(in.drivenWheelSpeed) * ratio * kRadPerSecToRpm;
  if (!running_) {
    rpm_ = Mathf::MoveTowards(rpm_, 0.0f, 3000.0f * dt);
  } else if (out.clutchOpen) {
    float target = params_.idleRpm + drivePedal * (params_.redlineRpm - params_.idleRpm) * 0.85f;
    rpm_ = Mathf::MoveTowards(rpm_, target, 6000.0f * dt);
  } else {
    // A slipping clutch keeps the engine above idle when the wheels turn slowly.
    float floor = params_.idleRpm + drivePedal * (params_.launchRpm - params_.idleRpm);
    // With idle 900, launch 3000 and half pedal the floor is 1950 rpm. The cap lies above the
    // redline so that the limiter below can trigger.
    rpm_ = std::min(std::max(wheelRpm, floor), params_.redlineRpm + 200.0f);
  }

  boosting_ = false;
  if (out.clutchOpen) {
    if (nosAmount < 1.0f) nosAmount = std::min(1.0f, nosAmount + params_.nosRecharge * dt);
    return out;
  }
  float torque = maxEngineTorque * TorqueShare(rpm_) * drivePedal;
  if (rpm_ >= params_.redlineRpm) torque = 0.0f;  // limiter
  if (useNOS && boostInput > 0.1f && nosAmount > 0.0f && drivePedal > 0.1f) {
    boosting_ = true;
    torque *= 1.0f + (params_.nosTorqueFactor - 1.0f) * Mathf::Clamp01(boostInput);
    nosAmount = std::max(0.0f, nosAmount - dt / std::max(params_.nosDuration, 0.1f));
  } else if (nosAmount < 1.0f) {
    nosAmount = std::min(1.0f, nosAmount + params_.nosRecharge * dt);
  }
  const float sign = gear_ > 0 ? 1.0f : -1.0f;
  out.wheelTorque = torque * ratio * params_.efficiency * sign;
  if (drivePedal < 0.05f) {
    out.engineBrakeTorque =
        params_.engineBrakeTorque * (rpm_ / params_.redlineRpm) * ratio * params_.efficiency;
  }
  return out;
}

}  // namespace orv
