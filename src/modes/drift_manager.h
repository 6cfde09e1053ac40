#pragma once
// Turns the car's sideways sliding into drift points. While the car is fast
// enough and slides at enough of an angle a chain runs: its points add up,
// a short loss of angle is forgiven for a grace period, and every 2 s of
// chain the multiplier climbs a step towards 2.0; the highest step reached
// is the run's combo count. Touching an obstacle ends the chain and locks
// scoring for 2 s. Everything is shown through GameManagerDrift.
//
// Points are worked out from the exact frame time and the fraction a frame
// leaves over is carried to the next one, so the same drive earns the same
// total at any frame rate; `realInstantScore` keeps the points of a frame
// with its fraction cut off, the figure the per-frame rule gives.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class CarController;

class DriftManager : public Component {
 public:
  static constexpr float kMultiplierStep = 0.1f;
  static constexpr float kImpactLockSeconds = 2.0f;

  Ref<CarController> carController;
  float minSpeedForDrift = 6;  // km/h, to be exceeded
  float angleMultiplier = 210;
  float timeMultiplier = 32;  // points per second of drifting
  float xMultiplier = 1;
  float xMultiplier_MaxValue = 2;
  float xMultiplierChangeTime = 2;  // seconds of chain per multiplier step
  int instantScore = 0;             // points of the current chain
  int realInstantScore = 0;         // points of the last scoring frame, fraction cut off
  float inverse_maxDriftPauseTime = 1 / 1.5f;
  float driftPauseTime = 0;  // seconds since the chain last scored
  bool isDriftActive = false;
  int angleBonus = 0;  // the angle's part of the last scoring frame's points
  float driftLooseTimeRadialValue = 0;       // share of the grace period left
  float temp_driftLooseTimeRadialValue = 0;  // the same, smoothed for the display
  float deltaTime = 0;
  float xMultiplier_Timer = 0;
  float inverse_xMultiplierChangeTime = 0.5f;
  bool isMultiplierTextOn = false;
  bool isDriftStarted = true;
  bool isCarHit = false;
  float nextDriftTime = 2;  // seconds since the impact, while locked

  // Whole points the run's total gains this frame (carried fractions included).
  int earnedPoints = 0;

  float ReachedMaxCombo() const { return reachedMaxCombo_; }
  // Stores the value and hands the drift manager the combo count it stands for.
  void SetReachedMaxCombo(float value);
  // The combo count of a multiplier: its 0.1 steps above 1.
  static int ComboCount(float multiplier);

  // Whether a frame at this speed (km/h) and drift angle (radians) scores.
  bool Scores(float speed, double driftAngle) const;
  // The points of one frame by the per-frame rule, fraction cut off.
  int FramePoints(float dt, double driftAngle) const;
  // The same points before anything is cut off.
  double ExactPoints(float dt, double driftAngle) const;

  // The car's drift angle as a slide: a car going backwards is not sliding,
  // so past 90 degrees the angle falls back towards 0.
  static double SlideAngle(double driftAngle);

  // One frame's work with the car's readings; Update feeds it the car's.
  void Tick(float dt, float speed, double driftAngle);
  void EndDrift();

  virtual float maxDriftPauseTime() const { return 1.5f; }
  virtual void DealWitXmultiplier();
  virtual void HandleOnImpact();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  // Scores the frame when the drift condition holds; whether it did.
  bool DriftTest(float speed, double driftAngle);
  void Credit(double points);
  void UpdateGraceDisplay();
  void PlayStartEffect();
  void PlayEndEffect();
  void ShowMultiplier(bool pulse);

  float reachedMaxCombo_ = 0;
  double carry_ = 0;     // points earned but not yet whole
  double lastRate_ = 0;  // points per second of the last scoring frame
};

}  // namespace orv
