#pragma once
// Small building blocks for the sound recipes: a seeded noise source, simple
// filters and envelopes. Float samples in -1..1.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace orv::soundgen {

inline constexpr double kTau = 2.0 * std::numbers::pi;

// xorshift32 white noise; the same numbers on every run.
struct Noise {
  uint32_t state = 0x1234567u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
  }
};

// One-pole low-pass with its cutoff in Hz.
struct LowPass {
  float y = 0;
  float Run(float x, float hz, int rate) {
    float a = 1.0f - std::exp(static_cast<float>(-kTau) * hz / static_cast<float>(rate));
    y += (x - y) * a;
    return y;
  }
};

// Band-pass (RBJ biquad, constant peak gain); coefficients set per sample so
// the centre may sweep.
struct BandPass {
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  float Run(float x, float hz, float q, int rate) {
    float w = static_cast<float>(kTau) * hz / static_cast<float>(rate);
    float alpha = std::sin(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    float b0 = alpha / a0, b2 = -alpha / a0;
    float a1 = -2.0f * std::cos(w) / a0, a2 = (1.0f - alpha) / a0;
    float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Exponential decay reaching 1/1000 (-60 dB) after `seconds`.
inline float Decay(double t, double seconds) {
  return static_cast<float>(std::exp(-6.9 * t / seconds));
}

// 0 -> 1 over `seconds`, then 1.
inline float Attack(double t, double seconds) {
  return t >= seconds ? 1.0f : static_cast<float>(t / seconds);
}

inline double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Scales so the peak sits at `peak` (a little below full scale).
inline void Normalise(std::vector<float>& x, float peak = 0.89f) {
  float m = 0;
  for (float v : x) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (float& v : x) v *= peak / m;
}

}  // namespace orv::soundgen
