#include "platform/audio/engine_sound_synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/math.h"

namespace orv {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Fixed per-cylinder level offsets; scaled by the pack's unevenness.
constexpr float kCylinderPattern[12] = {0.9f, -0.7f, 0.3f, -1.0f, 0.6f,  -0.2f,
                                        1.0f, -0.5f, 0.1f, -0.8f, 0.45f, -0.35f};

float Smoothing(float seconds, int rate) {
  return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(rate)));
}

}  // namespace

EngineSoundSynth::EngineSoundSynth(const EngineSoundPack& pack, int sampleRate, uint32_t seed)
    : pack_(pack), sampleRate_(sampleRate), rng_(seed ? seed : 1) {
  assert(sampleRate >= 8000 && "EngineSoundSynth: use a sample rate of at least 8000");
  SetPack(pack);
  rpm_ = pack_.idleRpm;
}

void EngineSoundSynth::SetPack(const EngineSoundPack& pack) {
  pack_ = pack;
  pack_.cylinders = std::clamp(pack_.cylinders - pack_.cylinders % 2, 2, 12);
  if (pack_.maxRpm <= pack_.idleRpm) pack_.maxRpm = pack_.idleRpm + 1000;
}

void EngineSoundSynth::SetMaxCarSpeed(float kmh) { maxCarSpeed_ = std::max(kmh, 1.0f); }
void EngineSoundSynth::SetPitchMultiplier(float m) { pitchMultiplier_ = std::clamp(m, 0.1f, 4.0f); }
void EngineSoundSynth::SetAggressiveness(float a) { aggressiveness_ = Mathf::Clamp01(a); }
void EngineSoundSynth::SetGasPedal(float t) { gasPedal_ = Mathf::Clamp01(t); }

float EngineSoundSynth::Noise() {
  // xorshift32: cheap and the same on every run.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_) * (2.0f / 4294967295.0f) - 1.0f;
}

void EngineSoundSynth::Render(std::span<int16_t> mono) {
  const int rate = sampleRate_;
  const float aRpm = Smoothing(0.04f, rate);
  const float aThrottle = Smoothing(0.06f, rate);
  const float aLevel = Smoothing(0.002f, rate);
  const float popDecay = std::exp(-1.0f / (0.006f * rate));
  const float targetRpm = std::clamp(currentRevs_, pack_.idleRpm, pack_.maxRpm);
  const float targetLevel = enabled_ ? 1.0f : 0.0f;
  const float speedNorm = Mathf::Clamp01(currentCarSpeed_ / maxCarSpeed_);
  const int cylinders = pack_.cylinders;

  float harmonicSum = 0;
  for (float h : pack_.harmonics) harmonicSum += std::fabs(h);
  const float toneScale = harmonicSum > 0 ? 1.0f / harmonicSum : 0.0f;

  for (int16_t& out : mono) {
    rpm_ += (targetRpm - rpm_) * aRpm;
    throttle_ += (gasPedal_ - throttle_) * aThrottle;
    level_ += (targetLevel - level_) * aLevel;
    if (!enabled_ && level_ < 1e-3f) {
      level_ = 0;
      out = 0;
      continue;
    }
    const float rpmNorm = (rpm_ - pack_.idleRpm) / (pack_.maxRpm - pack_.idleRpm);
    const double cycleHz = rpm_ / 120.0 * pitchMultiplier_;
    phase_ += cycleHz / rate;
    phase_ -= std::floor(phase_);

    const double firing = phase_ * cylinders;
    const int cylinder = static_cast<int>(firing);
    const float q = static_cast<float>(firing - cylinder);

    // Harmonics of the firing pulse by the sine recurrence; every term is 0
    // at a pulse boundary, so level changes between cylinders do not click.
    const float w = static_cast<float>(kTwoPi) * q;
    const float c2 = 2.0f * std::cos(w);
    float sPrev = 0, s = std::sin(w), tone = 0;
    for (float h : pack_.harmonics) {
      tone += h * s;
      float next = c2 * s - sPrev;
      sPrev = s;
      s = next;
    }
    tone *= toneScale * (1.0f + pack_.unevenness * kCylinderPattern[cylinder % 12]);
    // Half the firing frequency: two pulses per period, whole in every cycle.
    const float sub =
        pack_.subOctave * static_cast<float>(std::sin(kTwoPi * phase_ * (cylinders / 2)));

    const float pulse = std::pow(std::sin(Mathf::PI * q), 4.0f);
    const float cut = 0.04f + 0.5f * pack_.noiseBrightness * (0.4f + 0.6f * throttle_);
    noiseLp_ += (Noise() - noiseLp_) * cut;
    const float rasp =
        noiseLp_ * pack_.noise * 2.0f * (0.3f + 0.7f * pulse) * (0.4f + 0.6f * throttle_);

    // Overrun pops: lifting off at high revs now and then fires a pulse late.
    if (cylinder != lastCylinder_) {
      lastCylinder_ = cylinder;
      float chance = pack_.crackle * 0.3f * (1.0f - throttle_) * Mathf::Clamp01(rpmNorm - 0.3f);
      if (chance > 0 && (Noise() * 0.5f + 0.5f) < chance) pop_ = 1.0f;
    }
    const float popOut = pop_ * Noise() * 0.9f;
    pop_ *= popDecay;

    float whistle = 0;
    if (pack_.turbo > 0) {
      whistlePhase_ += (1800.0 + 5200.0 * rpmNorm) * pitchMultiplier_ / rate;
      whistlePhase_ -= std::floor(whistlePhase_);
      whistle = pack_.turbo * 0.12f * throttle_ * rpmNorm * rpmNorm *
                static_cast<float>(std::sin(kTwoPi * whistlePhase_));
    }

    const float load = 0.35f + 0.65f * throttle_;
    float mix = (tone + sub) * load + rasp + popOut + whistle;
    const float drive = 1.0f + 6.0f * (pack_.drive + aggressiveness_ * (1.0f - pack_.drive)) *
                                   (0.5f + 0.5f * throttle_);
    mix = std::tanh(mix * drive) / std::tanh(drive);
    // Off the throttle the sound goes dull; on it, brighter with aggressiveness.
    const float bright = 0.12f + 0.7f * (0.35f * throttle_ + 0.65f * aggressiveness_);
    toneLp_ += (mix - toneLp_) * bright;

    roadLp_ += (Noise() - roadLp_) * 0.02f;
    const float road = roadLp_ * speedNorm * speedNorm * 1.2f;

    float y = (toneLp_ * (0.55f + 0.45f * rpmNorm) + road) * pack_.gain * level_;
    // DC blocker: the pulse shapes are not zero-mean.
    const float dc = y - dcIn_ + 0.995f * dcOut_;
    dcIn_ = y;
    dcOut_ = dc;
    out = static_cast<int16_t>(std::clamp(dc * 0.7f, -1.0f, 1.0f) * 32767.0f);
  }
}

}  // namespace orv
