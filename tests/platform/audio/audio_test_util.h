#pragma once
// Shared by the audio tests: a loopback engine fixture and signal measures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_engine.h"

namespace orv::audiotest {

constexpr int kRate = 44100;

// A sine clip of whole periods, so it loops without a click.
inline std::shared_ptr<const AudioClip> SineClip(float hz, float seconds, float amplitude = 0.5f,
                                                 int rate = kRate) {
  PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = rate;
  auto frames = static_cast<size_t>(seconds * rate);
  pcm.samples.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    pcm.samples[i] =
        static_cast<int16_t>(amplitude * 32767.0f *
                             std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  }
  return AudioClip::FromPcm(std::move(pcm), "sine");
}

// Left channel of interleaved stereo.
inline std::vector<float> Left(std::span<const float> stereo) {
  std::vector<float> out(stereo.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i];
  return out;
}
inline std::vector<float> Right(std::span<const float> stereo) {
  std::vector<float> out(stereo.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + 1];
  return out;
}

template <typename T>
double Rms(std::span<const T> x, double scale = 1.0) {
  if (x.empty()) return 0;
  double sum = 0;
  for (T v : x) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(x.size())) / scale;
}
inline double Rms(const std::vector<float>& x) { return Rms<float>(std::span<const float>(x)); }

// Upward zero crossings per second.
inline double ZeroCrossingRate(const std::vector<float>& x, int rate = kRate) {
  int n = 0;
  for (size_t i = 1; i < x.size(); ++i) n += (x[i - 1] < 0 && x[i] >= 0) ? 1 : 0;
  return n * static_cast<double>(rate) / static_cast<double>(x.size());
}

// Fundamental by autocorrelation: the shortest lag whose correlation comes
// close to the best one, so a period is not mistaken for its double.
inline double Fundamental(const std::vector<float>& x, int rate, double minHz, double maxHz) {
  auto minLag = static_cast<size_t>(rate / maxHz);
  auto maxLag = static_cast<size_t>(rate / minHz);
  size_t n = x.size() - maxLag - 1;  // the loop below reaches maxLag + 1
  std::vector<double> r(maxLag + 2, 0.0);
  double best = 0;
  for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
    double s = 0, e0 = 0, e1 = 0;
    for (size_t i = 0; i < n; ++i) {
      s += x[i] * x[i + lag];
      e0 += x[i] * x[i];
      e1 += x[i + lag] * x[i + lag];
    }
    r[lag] = s / std::sqrt(e0 * e1 + 1e-12);
    best = std::max(best, r[lag]);
  }
  for (size_t lag = minLag + 1; lag <= maxLag; ++lag) {
    if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      return static_cast<double>(rate) / static_cast<double>(lag);
    }
  }
  return 0;
}

// A loopback engine that tests drive block by block.
class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioEngineOptions options;
    options.backend = AudioBackend::Loopback;
    options.loopbackSampleRate = kRate;
    engine_ = std::make_unique<AudioEngine>(options);
    ASSERT_EQ(engine_->backend(), AudioBackend::Loopback) << "OpenAL Soft loopback is required";
  }

  // Runs Update then mixes `frames`, in blocks of 1024 like a frame loop.
  std::vector<float> Run(size_t frames) {
    std::vector<float> out(frames * 2);
    size_t done = 0;
    while (done < frames) {
      size_t n = std::min<size_t>(1024, frames - done);
      engine_->Update(static_cast<double>(n) / kRate);
      engine_->Render(std::span<float>(out.data() + done * 2, n * 2));
      done += n;
    }
    return out;
  }
  std::vector<float> RunSeconds(double s) { return Run(static_cast<size_t>(s * kRate)); }

  std::unique_ptr<AudioEngine> engine_;
};

}  // namespace orv::audiotest
