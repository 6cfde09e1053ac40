#include "modes/drift_manager.h"

#include <algorithm>
#include <cmath>

#include "core/const.h"
#include "core/utils.h"
#include "modes/game_manager_drift.h"
#include "vehicle/car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/scene_physics/collision.h"

namespace orv {

namespace {
constexpr double kMinAngle = 0.18;  // radians, to be exceeded either way
constexpr float kEffectSeconds = 0.3f;

GameManagerDrift* Display() { return GameManagerDrift::instance.get(); }
}  // namespace

// ---- combo -----------------------------------------------------------------------

int DriftManager::ComboCount(float multiplier) {
  const float tenths = multiplier * 10.0f;  // single precision, as the steps were summed
  return static_cast<int>(tenths) - 10;
}

void DriftManager::SetReachedMaxCombo(float value) {
  reachedMaxCombo_ = value;
  if (GameManagerDrift* d = Display()) d->comboCount = ComboCount(value);
}

// ---- points ----------------------------------------------------------------------

bool DriftManager::Scores(float speed, double driftAngle) const {
  return speed > minSpeedForDrift && (driftAngle > kMinAngle || driftAngle < -kMinAngle);
}

int DriftManager::FramePoints(float dt, double driftAngle) const {
  const int angle = static_cast<int>(std::fabs(driftAngle) * angleMultiplier * dt);
  return static_cast<int>(dt * timeMultiplier + static_cast<float>(angle));
}

double DriftManager::ExactPoints(float dt, double driftAngle) const {
  return static_cast<double>(dt) *
         (timeMultiplier + std::fabs(driftAngle) * static_cast<double>(angleMultiplier));
}

void DriftManager::Credit(double points) {
  carry_ += points;
  const double whole = std::floor(carry_);
  carry_ -= whole;
  earnedPoints = static_cast<int>(whole);
}

// ---- lifecycle -------------------------------------------------------------------

void DriftManager::Awake() {
  inverse_xMultiplierChangeTime = 1 / xMultiplierChangeTime;
  inverse_maxDriftPauseTime = 1 / maxDriftPauseTime();
  isDriftStarted = true;
  carController = GetComponent<CarController>();
  if (CarController* car = carController.get(); car && !car->useCounterSteering)
    car->useCounterSteering = true;
}

void DriftManager::Start() {
  UpdateGraceDisplay();
  nextDriftTime = 0;
  reachedMaxCombo_ = 0;
}

void DriftManager::Update() {
  CarController* car = carController.get();
  if (!car) return;
  Tick(Time::deltaTime(), car->speed, SlideAngle(car->driftAngle));
}

double DriftManager::SlideAngle(double driftAngle) {
  constexpr double kQuarter = 1.5707963267948966;
  const double a = std::fabs(driftAngle);
  if (a <= kQuarter) return driftAngle;
  return std::copysign(2 * kQuarter - a, driftAngle);
}

void DriftManager::OnCollisionEnter(const Collision& c) {
  if (c.tag == Const::OBSTACLE_TAG) HandleOnImpact();
}

// ---- the frame -------------------------------------------------------------------

void DriftManager::Tick(float dt, float speed, double driftAngle) {
  deltaTime = dt;
  earnedPoints = 0;
  if (isCarHit) {
    nextDriftTime += deltaTime;
    if (nextDriftTime >= kImpactLockSeconds) {
      nextDriftTime = 0;
      isCarHit = false;
    }
    return;
  }
  if (DriftTest(speed, driftAngle)) {
    realInstantScore = FramePoints(deltaTime, driftAngle);
    const double exact = ExactPoints(deltaTime, driftAngle);
    if (deltaTime > 0) lastRate_ = exact / deltaTime;  // a paused frame keeps the rate
    Credit(exact);
    instantScore += earnedPoints;
  } else if (isDriftActive) {
    // A grace frame: the total runs on at the rate of the last scoring frame.
    Credit(lastRate_ * deltaTime);
  }
  if (isDriftActive) {
    DealWitXmultiplier();
    if (GameManagerDrift* d = Display()) d->OnDriftPointEarned(earnedPoints, instantScore);
  }
}

bool DriftManager::DriftTest(float speed, double driftAngle) {
  if (Scores(speed, driftAngle)) {
    if (isDriftStarted) {
      PlayStartEffect();
      isDriftStarted = false;
    }
    angleBonus = static_cast<int>(std::fabs(driftAngle) * angleMultiplier * deltaTime);
    isDriftActive = true;
    if (driftPauseTime != 0) {
      driftPauseTime = 0;
      driftLooseTimeRadialValue = 1;
    }
    UpdateGraceDisplay();
    return true;
  }
  if (!isDriftActive) return false;
  const float grace = maxDriftPauseTime();
  driftPauseTime += deltaTime;
  driftLooseTimeRadialValue = inverse_maxDriftPauseTime * (grace - driftPauseTime);
  if (driftPauseTime > grace) EndDrift();
  UpdateGraceDisplay();
  return false;
}

void DriftManager::DealWitXmultiplier() {
  if (!isMultiplierTextOn) {
    isMultiplierTextOn = true;
    ShowMultiplier(false);
    driftLooseTimeRadialValue = 1;
  }
  if (xMultiplier < xMultiplier_MaxValue && xMultiplier_Timer <= xMultiplierChangeTime) {
    xMultiplier_Timer += deltaTime;
    return;
  }
  if (xMultiplier_Timer <= xMultiplierChangeTime) return;  // at the top already
  xMultiplier = std::clamp(xMultiplier + kMultiplierStep, 1.0f, xMultiplier_MaxValue);
  ShowMultiplier(true);
  xMultiplier_Timer = 0;
  if (xMultiplier > reachedMaxCombo_) SetReachedMaxCombo(xMultiplier);
}

void DriftManager::HandleOnImpact() {
  isCarHit = true;
  nextDriftTime = 0;
  EndDrift();
}

void DriftManager::EndDrift() {
  isDriftActive = false;
  angleBonus = 0;
  driftLooseTimeRadialValue = 0;
  driftPauseTime = 0;
  instantScore = 0;
  isMultiplierTextOn = false;
  temp_driftLooseTimeRadialValue = 0;
  UpdateGraceDisplay();
  xMultiplier_Timer = 0;
  xMultiplier = 1;
  isDriftStarted = true;
  PlayEndEffect();
}

// ---- display ---------------------------------------------------------------------

void DriftManager::UpdateGraceDisplay() {
  const float share = std::clamp(deltaTime * 10.0f, 0.0f, 1.0f);
  temp_driftLooseTimeRadialValue +=
      (driftLooseTimeRadialValue - temp_driftLooseTimeRadialValue) * share;
  if (GameManagerDrift* d = Display()) d->SetDriftLooseTimeRadial(temp_driftLooseTimeRadialValue);
}

void DriftManager::ShowMultiplier(bool pulse) {
  GameManagerDrift* d = Display();
  if (!d) return;
  d->Increase_X_MultiplierText(xMultiplier, false);
  if (pulse) Utils::SimpleTextUp(d->X_MultiplierText.get());
}

void DriftManager::PlayStartEffect() {
  GameManagerDrift* d = Display();
  GameObject* effect = d ? d->driftScoreEffect.get() : nullptr;
  if (!effect) return;
  Tween::Cancel(effect);
  effect->SetActive(true);
  Vector3 s = effect->transform().localScale();
  effect->transform().SetLocalScale({s.x, 0, s.z});
  Tween::Scale(effect, {s.x, 1, s.z}, kEffectSeconds).SetEase(Ease::OutQuint);
}

void DriftManager::PlayEndEffect() {
  GameManagerDrift* d = Display();
  GameObject* effect = d ? d->driftScoreEffect.get() : nullptr;
  if (!effect || !effect->activeSelf()) return;
  Tween::Cancel(effect);
  const Vector3 s = effect->transform().localScale();
  Ref<GameObject> ref(effect);
  Tween::Scale(effect, {s.x, 0, s.z}, kEffectSeconds)
      .SetEase(Ease::OutQuint)
      .SetOnComplete([ref] {
        if (GameObject* e = ref.get()) e->SetActive(false);
      });
}

}  // namespace orv
