#pragma once
// Real-time synthesised engine sound. Follows revs and throttle the way a
// recording crossfade would, but from a model of firing pulses: the firing
// frequency is revs / 120 * cylinders (a four-stroke fires every cylinder
// once per two turns). Mono 16-bit output, meant as an AudioStream generator:
//
//   stream.SetGenerator([&synth](std::span<int16_t> out) { synth.Render(out); });
//
// Main thread only (setters and Render both). Inputs are smoothed inside, so
// setting them once a frame gives no zipper noise.
#include <cstdint>
#include <span>

#include "platform/audio/engine_sound_pack.h"

namespace orv {

class EngineSoundSynth {
 public:
  explicit EngineSoundSynth(const EngineSoundPack& pack = EngineSoundPackAt(0),
                            int sampleRate = 44100, uint32_t seed = 1);

  void SetPack(const EngineSoundPack& pack);
  const EngineSoundPack& pack() const { return pack_; }
  int sampleRate() const { return sampleRate_; }

  // Disabled, the sound fades out within about 10 ms and Render writes zeros.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  // km/h; the car speed is measured against it for road and wind noise.
  void SetMaxCarSpeed(float kmh);
  float maxCarSpeed() const { return maxCarSpeed_; }
  // Scales every frequency (1 = as the pack is).
  void SetPitchMultiplier(float multiplier);
  float pitchMultiplier() const { return pitchMultiplier_; }
  // 0..1: more distortion and brightness.
  void SetAggressiveness(float amount);
  float aggressiveness() const { return aggressiveness_; }
  // Engine revolutions per minute; held inside the pack's idle..max range.
  void SetCurrentRevs(float rpm) { currentRevs_ = rpm; }
  float currentRevs() const { return currentRevs_; }
  // km/h.
  void SetCurrentCarSpeed(float kmh) { currentCarSpeed_ = kmh; }
  float currentCarSpeed() const { return currentCarSpeed_; }
  // 0..1 throttle; a pressed button is 1.
  void SetGasPedal(float throttle);
  void SetGasPedal(bool pressed) { SetGasPedal(pressed ? 1.0f : 0.0f); }
  float gasPedal() const { return gasPedal_; }

  void Render(std::span<int16_t> mono);

 private:
  float Noise();

  EngineSoundPack pack_;
  int sampleRate_;
  uint32_t rng_;

  bool enabled_ = true;
  float maxCarSpeed_ = 250;
  float pitchMultiplier_ = 1;
  float aggressiveness_ = 0.3f;
  float currentRevs_ = 800;
  float currentCarSpeed_ = 0;
  float gasPedal_ = 0;

  // Smoothed state.
  float rpm_ = 800;
  float throttle_ = 0;
  float level_ = 1;
  double phase_ = 0;  // 0..1 over one crank cycle
  double whistlePhase_ = 0;
  int lastCylinder_ = 0;
  float noiseLp_ = 0, roadLp_ = 0, toneLp_ = 0;
  float dcIn_ = 0, dcOut_ = 0;
  float pop_ = 0;
};

}  // namespace orv
