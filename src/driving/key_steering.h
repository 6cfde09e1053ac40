#pragma once
// Steering by keys: a key is all or nothing, so the wheel winds toward full
// lock over a short time and comes back to the centre a little quicker, as a
// driver's hands would. At speed the lock a key can reach shrinks, so a held
// key changes lanes instead of spinning the car.
namespace orv {

class KeySteering {
 public:
  static constexpr float kSecondsToFullLock = 0.35f;
  static constexpr float kSecondsToCentre = 0.2f;
  // Full lock up to kFullLockUpTo km/h, falling to kLockAtTopSpeed at
  // kTopSpeed and beyond.
  static constexpr float kFullLockUpTo = 20.0f;
  static constexpr float kTopSpeed = 120.0f;
  static constexpr float kLockAtTopSpeed = 0.35f;

  // The largest lock a key reaches at this speed (km/h, either direction).
  static float LockAt(float speedKmh);
  // Moves the wheel toward `keys` (-1, 0 or 1) for `dt` seconds at this speed
  // and returns where it stands.
  float Step(float keys, float speedKmh, float dt);
  float value() const { return value_; }
  void Reset() { value_ = 0; }

 private:
  float value_ = 0;
};

}  // namespace orv
