#pragma once
// Tuning of the car model. The defaults are a small saloon of about 1050 kg
// with a 1.5 l engine and rear-wheel drive; behaviour presets in
// assets/data/car_presets.json override any of them by name.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/tyre_curve.h"

namespace orv {

struct AxleParams {
  float suspensionDistance = 0.2f;  // travel, m
  float radius = 0.3f;              // wheel radius, m
  float camber = 0.0f;              // degrees; negative leans the wheel tops inwards
  float grip = 1.0f;                // multiplies the tyre friction
  float antiRoll = 6000.0f;         // N per m of left/right compression difference
};

struct CarParams {
  std::string name = "normal";
  float mass = 1050.0f;
  // Body space: x right, y up, z forward; the origin is the ground under the car's centre.
  Vector3 centerOfMass{0.0f, 0.5f, 0.1f};
  float wheelbase = 2.4f;
  float track = 1.4f;
  float hardpointHeight = 0.4f;  // top of the suspension travel
  AxleParams front;
  AxleParams rear;
  float suspensionTarget = 0.5f;  // part of the travel compressed at rest
  float dampingRatio = 0.45f;     // of critical damping

  float tyreFriction = 1.05f;
  TyreCurve tyre;
  float rollInfluence = 0.35f;  // 1: side forces act at the ground, 0: at the centre of mass

  float maxSteerAngle = 26.0f;   // degrees at parking speed
  float highSpeedSteer = 0.35f;  // share of it left at 120 km/h
  float steerSpeed = 160.0f;     // degrees per second
  float counterSteerAssist = 0.6f;

  float maxEngineTorque = 145.0f;  // N m
  // (rpm, share of maxEngineTorque) in rising rpm.
  std::vector<Vector2> torqueCurve{{800, 0.55f},  {2000, 0.8f}, {3500, 1.0f},
                                   {5000, 0.95f}, {6000, 0.8f}, {6600, 0.6f}};
  float idleRpm = 850.0f;
  float redlineRpm = 6400.0f;
  float launchRpm = 2600.0f;        // the clutch lets the engine rev this far at full throttle
  float engineBrakeTorque = 35.0f;  // N m at the crank off throttle, at the red line
  std::vector<float> gearRatios{3.45f, 1.94f, 1.29f, 0.97f, 0.78f};
  float reverseRatio = 3.2f;
  float finalDrive = 4.06f;
  float efficiency = 0.85f;
  float shiftUpRpm = 5700.0f;
  float shiftDownRpm = 2300.0f;
  float shiftTime = 0.25f;
  float frontDrive = 0.0f;  // share of the drive sent to the front wheels

  float brakeForce = 11000.0f;  // N, all wheels together at full pedal
  float brakeFrontShare = 0.65f;
  float handbrakeForce = 6000.0f;  // N, rear wheels together
  float handbrakeGrip = 0.55f;     // grip left to a locked rear wheel

  float dragArea = 0.42f;  // 0.5 * air density * Cd * frontal area
  float rollingResistance = 0.015f;

  float nosTorqueFactor = 1.6f;
  float nosDuration = 6.0f;   // seconds of a full tank
  float nosRecharge = 0.05f;  // tank share per second while not boosting

  float holdSpeed = 0.4f;  // m/s under which a braked car is held in place
};

}  // namespace orv
