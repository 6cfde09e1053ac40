// Costs of the audio layer: synthesising engine sound (one car's share of a
// frame's CPU) and mixing many sources on the loopback device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/audio_voice.h"
#include "platform/audio/engine_sound_synth.h"

namespace {

constexpr int kRate = 44100;

// One second of engine sound for the pack given by the argument.
void BM_EngineSoundSecond(benchmark::State& state) {
  orv::EngineSoundSynth synth(orv::EngineSoundPackAt(static_cast<int>(state.range(0))), kRate);
  synth.SetCurrentRevs(4500);
  synth.SetGasPedal(true);
  std::vector<int16_t> block(1024);
  for (auto _ : state) {
    for (int i = 0; i < kRate / 1024; ++i) synth.Render(block);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetLabel(synth.pack().name);
}
BENCHMARK(BM_EngineSoundSecond)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// One 60 Hz frame of mixing with N looping 3D sources playing.
void BM_MixFrame(benchmark::State& state) {
  orv::AudioEngineOptions options;
  options.backend = orv::AudioBackend::Loopback;
  orv::AudioEngine engine(options);
  orv::PcmData pcm{1, 22050, std::vector<int16_t>(22050)};
  for (size_t i = 0; i < pcm.samples.size(); ++i) {
    pcm.samples[i] = static_cast<int16_t>(8000 * std::sin(0.1 * static_cast<double>(i)));
  }
  auto clip = orv::AudioClip::FromPcm(std::move(pcm), "tone");
  std::vector<std::unique_ptr<orv::AudioVoice>> voices;
  for (int i = 0; i < state.range(0); ++i) {
    auto v = std::make_unique<orv::AudioVoice>(engine);
    v->SetClip(clip);
    v->SetLoop(true);
    v->SetSpatialBlend(1);
    v->SetPosition({static_cast<float>(i % 7) - 3.0f, 0, static_cast<float>(i)});
    v->Play();
    voices.push_back(std::move(v));
  }
  std::vector<float> out(735 * 2);
  for (auto _ : state) {
    engine.Update(1.0 / 60);
    engine.Render(out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
