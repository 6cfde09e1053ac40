/*
 * Builds the track by letting four instrument passes add their notes into one shared stereo Mix
 * that is longer than the loop itself. Each pass works out note starts from bar and step numbers,
 * then shapes every note with a time counted from its own start. MusicLoop runs the passes, folds
 * the extra tail onto the beginning, and only then interleaves and scales the result.
 */
#include "music_loop.h"

#include <algorithm>
#include <cmath>

#include "dsp_kit.h"

namespace orv::soundgen {
namespace {

constexpr double kBeat = 0.5;  // 120 beats per minute
constexpr int kBars = 12;
constexpr double kLength = kBars * 4 * kBeat;
// Must outlast the longest overhang, the pad's 0.6 s release after the last bar; Mix::Add drops
// whatever lies beyond the buffer.
constexpr double kTail = 2.0;  // ringing past the end, folded onto the start

struct Mix {
  int rate;
  std::vector<float> left, right;

  Mix(int r, double seconds)
      : rate(r),
        left(static_cast<size_t>(seconds * r), 0.0f),
        right(static_cast<size_t>(seconds * r), 0.0f) {}

  // pan: -1 left .. 1 right (constant power).
  void Add(size_t i, float v, float pan) {
    if (i >= left.size()) return;
    // Maps pan to an angle from 0 to pi/2. Centre gives pi/4, so both sides get 0.707 and the
    // squares still sum to 1.
    float a = static_cast<float>((pan + 1.0) * std::numbers::pi / 4.0);
    left[i] += v * std::cos(a);
    right[i] += v * std::sin(a);
  }
  // Truncates, so a note's first sample may fall just before its start: 0.125 s at 44100 Hz is
  // 5512.5, which becomes 5512, and t begins slightly below zero.
  size_t At(double seconds) const { return static_cast<size_t>(seconds * rate); }
};

// Chords of the progression (C, G, Am, F), as MIDI notes around middle C.
constexpr int kChords[4][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
// Runs parallel to kChords, both indexed by bar % 4. Keep kBars a multiple of 4, or the
// progression breaks off at the loop seam.
constexpr int kRoots[4] = {36, 43, 45, 41};

// Each chord note is two saws 0.3% below and above pitch, panned to opposite sides; the middle
// note swaps sides to balance the width.
void Pad(Mix& mix) {
  for (int bar = 0; bar < kBars; ++bar) {
    const int* chord = kChords[bar % 4];
    double start = bar * 4 * kBeat;
    double hold = 4 * kBeat;
    for (int v = 0; v < 3; ++v) {
      double hz = NoteHz(chord[v]);
      LowPass filter;
      for (int detune = -1; detune <= 1; detune += 2) {
        double f = hz * (1.0 + 0.003 * detune);
        float pan = 0.35f * detune * (v == 1 ? -1.0f : 1.0f);
        // The extra 0.6 s is the release, which overlaps the next chord's attack. Decay is down to
        // 1/1000 there, so stopping makes no click.
        for (size_t i = mix.At(start); i < mix.At(start + hold + 0.6); ++i) {
          double t = static_cast<double>(i) / mix.rate - start;
          float env = Attack(t, 0.25) * (t < hold ? 1.0f : Decay(t - hold, 0.6));
          float saw = static_cast<float>(std::fmod(f * t, 1.0) * 2.0 - 1.0);
          mix.Add(i, 0.045f * filter.Run(saw, 1400, mix.rate) * env, pan);
        }
      }
    }
  }
}

void Bass(Mix& mix) {
  // Eighth notes: root, root, octave, root, fifth, root, octave, root.
  const int pattern[8] = {0, 0, 12, 0, 7, 0, 12, 0};
  for (int bar = 0; bar < kBars; ++bar) {
    for (int e = 0; e < 8; ++e) {
      double start = (bar * 8 + e) * kBeat / 2;
      // The pattern holds semitone offsets: in the A minor bar, 45 + 7 gives 52, the fifth.
      double hz = NoteHz(kRoots[bar % 4] + pattern[e]);
      LowPass filter;
      for (size_t i = mix.At(start); i < mix.At(start + 0.3); ++i) {
        double t = static_cast<double>(i) / mix.rate - start;
        float body = static_cast<float>(std::sin(kTau * hz * t) +
                                        0.3 * (std::fmod(hz * t, 1.0) * 2.0 - 1.0));
        float env = Attack(t, 0.004) * Decay(t, 0.32);
        mix.Add(i, 0.22f * filter.Run(body, 700, mix.rate) * env, 0.0f);
      }
    }
  }
}

void Drums(Mix& mix) {
  // One generator serves all hits, so each gets different noise; reordering the hits changes the
  // output.
  Noise noise;
  for (int bar = 0; bar < kBars; ++bar) {
    for (int s = 0; s < 16; ++s) {  // sixteenths
      double start = (bar * 16 + s) * kBeat / 4;
      bool kick = s == 0 || s == 8 || s == 10;
      bool snare = s == 4 || s == 12;
      bool hat = s % 2 == 0;
      // Step 14 is even, so `hat` is true as well; this flag just selects the longer, louder
      // variant in every fourth bar.
      bool openHat = bar % 4 == 3 && s == 14;
      if (kick) {
        double phase = 0;
        for (size_t i = mix.At(start); i < mix.At(start + 0.35); ++i) {
          double t = static_cast<double>(i) / mix.rate - start;
          // Phase is summed sample by sample because the pitch falls from 140 Hz towards 50 Hz;
          // multiplying the current frequency by t would bend it wrongly.
          phase += kTau * (50.0 + 90.0 * std::exp(-t * 35.0)) / mix.rate;
          mix.Add(i, 0.45f * static_cast<float>(std::sin(phase)) * Decay(t, 0.35), 0.0f);
        }
      }
      if (snare) {
        BandPass body;
        for (size_t i = mix.At(start); i < mix.At(start + 0.25); ++i) {
          double t = static_cast<double>(i) / mix.rate - start;
          float n = body.Run(noise.Next(), 2200, 0.9f, mix.rate) * Decay(t, 0.18);
          float tone = static_cast<float>(std::sin(kTau * 190 * t)) * Decay(t, 0.08);
          mix.Add(i, 0.22f * (n + 0.6f * tone), 0.1f);
        }
      }
      if (hat || openHat) {
        BandPass air;
        double length = openHat ? 0.3 : 0.05;
        float level = openHat ? 0.07f : (s % 4 == 2 ? 0.06f : 0.04f);
        for (size_t i = mix.At(start); i < mix.At(start + length); ++i) {
          double t = static_cast<double>(i) / mix.rate - start;
          mix.Add(i, level * air.Run(noise.Next(), 8000, 0.7f, mix.rate) * Decay(t, length), -0.3f);
        }
      }
    }
  }
}

void Arpeggio(Mix& mix) {
  // Up and down the chord an octave higher, in sixteenths, from bar 5 on;
  // the first four bars leave room for the groove.
  const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
  for (int bar = 4; bar < kBars; ++bar) {
    const int* chord = kChords[bar % 4];
    for (int s = 0; s < 16; ++s) {
      int k = order[s % 8];
      // Index 3 stands for the chord's lowest note an octave up: for C, 60 + 12 + 12 = 84, while
      // index 0 gives 72.
      int note = (k == 3 ? chord[0] + 12 : chord[k]) + 12;
      double start = (bar * 16 + s) * kBeat / 4;
      double hz = NoteHz(note);
      float pan = 0.5f * static_cast<float>(std::sin(s * 0.8));
      for (size_t i = mix.At(start); i < mix.At(start + 0.4); ++i) {
        double t = static_cast<double>(i) / mix.rate - start;
        float v = static_cast<float>(std::sin(kTau * hz * t) +
                                     0.25 * std::sin(kTau * 2 * hz * t) * std::exp(-t * 12));
        mix.Add(i, 0.05f * v * Attack(t, 0.003) * Decay(t, 0.35), pan);
      }
    }
  }
}

}  // namespace

std::vector<float> MusicLoop(int rate) {
  Mix mix(rate, kLength + kTail);
  Pad(mix);
  Bass(mix);
  Drums(mix);
  Arpeggio(mix);

  // Fold the tail over the start so notes ringing at the end carry on into
  // the beginning of the next lap.
  const size_t frames = mix.At(kLength);
  for (size_t i = frames; i < mix.left.size(); ++i) {
    mix.left[i - frames] += mix.left[i];
    mix.right[i - frames] += mix.right[i];
  }
  std::vector<float> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] = mix.left[i];
    out[2 * i + 1] = mix.right[i];
  }
  // Scaling comes after the fold, which can raise the peak, and covers both channels with one
  // gain, so the stereo balance holds.
  Normalise(out, 0.8f);
  return out;
}

}  // namespace orv::soundgen
