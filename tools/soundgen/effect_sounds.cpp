#include "effect_sounds.h"

#include <algorithm>
#include <cmath>

#include "dsp_kit.h"

namespace orv::soundgen {
namespace {

std::vector<float> Silence(double seconds, int rate) {
  return std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f);
}

double TimeOf(size_t i, int rate) { return static_cast<double>(i) / rate; }

// A soft square-ish tone (odd harmonics falling off), for game-like blips.
float Chip(double phase) {
  return static_cast<float>(std::sin(phase) + 0.3 * std::sin(3 * phase) +
                            0.12 * std::sin(5 * phase));
}

// A bell-like note: a few inharmonic partials, the high ones fading first.
float Bell(double t, double hz) {
  return static_cast<float>(std::sin(kTau * hz * t) * std::exp(-3.0 * t) +
                            0.4 * std::sin(kTau * hz * 2.0 * t) * std::exp(-5.0 * t) +
                            0.2 * std::sin(kTau * hz * 3.01 * t) * std::exp(-8.0 * t));
}

// A latch: a sharp noise click with a short metallic ring.
void AddLatch(std::vector<float>& x, double at, float level, int rate, Noise& noise) {
  BandPass ring;
  for (size_t i = static_cast<size_t>(at * rate); i < x.size(); ++i) {
    double t = TimeOf(i, rate) - at;
    if (t > 0.08) break;
    float click = noise.Next() * Decay(t, 0.01);
    x[i] += level * (click + 0.6f * ring.Run(click, 2600, 8, rate) +
                     0.3f * static_cast<float>(std::sin(kTau * 1800 * t)) * Decay(t, 0.05));
  }
}

// A body thump: a falling low tone with a muffled noise burst.
void AddThump(std::vector<float>& x, double at, float level, double hz, double length, int rate,
              Noise& noise) {
  LowPass muffle;
  double phase = 0;
  for (size_t i = static_cast<size_t>(at * rate); i < x.size(); ++i) {
    double t = TimeOf(i, rate) - at;
    if (t > length) break;
    phase += kTau * hz * (1.0 + 1.5 * std::exp(-t * 30.0)) / rate;
    float tone = static_cast<float>(std::sin(phase)) * Decay(t, length * 0.8);
    float burst = muffle.Run(noise.Next(), 400, rate) * Decay(t, length * 0.4) * 2.5f;
    x[i] += level * (tone + burst);
  }
}

}  // namespace

std::vector<float> ButtonClick(int rate) {
  auto x = Silence(0.07, rate);
  Noise noise;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = TimeOf(i, rate);
    x[i] =
        0.8f * static_cast<float>(std::sin(kTau * 1500 * t)) * Decay(t, 0.05) * Attack(t, 0.001) +
        0.3f * noise.Next() * Decay(t, 0.004);
  }
  Normalise(x, 0.7f);
  return x;
}

std::vector<float> ResultSlide(int rate) {
  const double length = 0.5;
  auto x = Silence(length, rate);
  Noise noise;
  BandPass band;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = TimeOf(i, rate);
    double u = t / length;
    // The centre sweeps up then down as the panel rushes past.
    float hz = static_cast<float>(500 + 2500 * std::sin(std::numbers::pi * u));
    float env = static_cast<float>(std::pow(std::sin(std::numbers::pi * u), 2.0));
    x[i] = band.Run(noise.Next(), hz, 1.2f, rate) * env;
  }
  Normalise(x, 0.6f);
  return x;
}

std::vector<float> DoorOpen(int rate) {
  auto x = Silence(0.8, rate);
  Noise noise;
  AddLatch(x, 0.0, 0.8f, rate, noise);
  // The door swinging out: a soft, rising air rush and the seal letting go.
  BandPass air;
  for (size_t i = static_cast<size_t>(0.05 * rate); i < x.size(); ++i) {
    double t = TimeOf(i, rate) - 0.05;
    float env = Attack(t, 0.15) * Decay(t, 0.75);
    x[i] += 0.5f * air.Run(noise.Next(), static_cast<float>(300 + 500 * t), 0.8f, rate) * env;
  }
  AddThump(x, 0.02, 0.35f, 110, 0.15, rate, noise);
  Normalise(x, 0.8f);
  return x;
}

std::vector<float> DoorClose(int rate) {
  auto x = Silence(0.55, rate);
  Noise noise;
  AddThump(x, 0.0, 1.0f, 65, 0.45, rate, noise);
  AddLatch(x, 0.012, 0.45f, rate, noise);
  Normalise(x, 0.85f);
  return x;
}

std::vector<float> Horn(int rate) {
  // Two tones a major third apart; whole periods of both fit the clip, so it
  // loops without a seam. No envelope for the same reason.
  const double length = 0.5;
  const double low = 420, high = 526;  // 210 and 263 periods in 0.5 s
  auto x = Silence(length, rate);
  LowPass tone;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = TimeOf(i, rate);
    float buzz = Chip(kTau * low * t) + 0.8f * Chip(kTau * high * t);
    x[i] = std::tanh(2.0f * buzz);
  }
  // Soften the edge. One silent lap first, so the filter enters the clip in
  // the state it leaves it in and the loop seam stays smooth.
  for (float v : x) tone.Run(v, 2500, rate);
  for (float& v : x) v = tone.Run(v, 2500, rate) * 0.5f + v * 0.5f;
  Normalise(x, 0.75f);
  return x;
}

std::vector<float> IndicatorTick(int rate) {
  auto x = Silence(0.03, rate);
  Noise noise;
  BandPass body;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = TimeOf(i, rate);
    float click = noise.Next() * Decay(t, 0.004);
    x[i] = body.Run(click, 3200, 4, rate) +
           0.5f * static_cast<float>(std::sin(kTau * 900 * t)) * Decay(t, 0.015);
  }
  Normalise(x, 0.6f);
  return x;
}

std::vector<float> CrashThud(int rate) {
  auto x = Silence(0.7, rate);
  Noise noise;
  AddThump(x, 0.0, 1.0f, 55, 0.5, rate, noise);
  // Crumpling metal: inharmonic partials over a crunchy noise tail.
  BandPass crunch;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = TimeOf(i, rate);
    float metal = static_cast<float>(std::sin(kTau * 733 * t) + 0.7 * std::sin(kTau * 1187 * t) +
                                     0.5 * std::sin(kTau * 1931 * t)) *
                  Decay(t, 0.35) * 0.15f;
    float grit = crunch.Run(noise.Next(), 1500, 0.7f, rate) * Decay(t, 0.25) * 0.8f;
    x[i] += metal + grit;
  }
  Normalise(x, 0.9f);
  return x;
}

std::vector<float> CoinPickup(int rate) {
  auto x = Silence(0.35, rate);
  const double split = 0.07;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = TimeOf(i, rate);
    double hz = t < split ? NoteHz(83) : NoteHz(88);  // B5 then E6
    double local = t < split ? t : t - split;
    float env = t < split ? 1.0f : Decay(local, 0.28f);
    x[i] = 0.6f * Chip(kTau * hz * t) * env * Attack(local, 0.002);
  }
  Normalise(x, 0.7f);
  return x;
}

std::vector<float> SuccessJingle(int rate) {
  auto x = Silence(1.4, rate);
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  const double step = 0.12;
  for (int n = 0; n < 4; ++n) {
    double start = n * step;
    double hold = n == 3 ? 1.0 : 0.5;
    for (size_t i = static_cast<size_t>(start * rate); i < x.size(); ++i) {
      double t = TimeOf(i, rate) - start;
      if (t > hold) break;
      x[i] += 0.3f * Bell(t, NoteHz(notes[n])) * Attack(t, 0.004) * (n == 3 ? 1.3f : 1.0f);
    }
  }
  Normalise(x, 0.8f);
  return x;
}

std::vector<float> FailSound(int rate) {
  auto x = Silence(1.0, rate);
  const int notes[] = {67, 66, 65};  // G4, F#4, F4: sinking
  const double step = 0.22;
  LowPass warm;
  double phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = TimeOf(i, rate);
    int n = std::min(2, static_cast<int>(t / step));
    double local = t - n * step;
    double vibrato = n == 2 ? 1.0 + 0.015 * std::sin(kTau * 6 * local) : 1.0;
    phase += kTau * NoteHz(notes[n]) * vibrato / rate;
    float saw = static_cast<float>(std::fmod(phase / kTau, 1.0) * 2.0 - 1.0);
    float env = n < 2 ? Attack(local, 0.01) * (local < step - 0.03 ? 1.0f : 0.4f)
                      : Attack(local, 0.01) * Decay(local, 0.9);
    x[i] = warm.Run(saw, 1200, rate) * env;
  }
  Normalise(x, 0.7f);
  return x;
}

}  // namespace orv::soundgen
