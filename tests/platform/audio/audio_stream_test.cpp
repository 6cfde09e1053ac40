#include "platform/audio/audio_stream.h"

#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "platform/audio/pcm_queue.h"
#include "platform/core/debug.h"

namespace orv::audiotest {
namespace {

std::vector<int16_t> SineBlock(size_t frames, float hz = 441, size_t start = 0) {
  std::vector<int16_t> out(frames);
  for (size_t i = 0; i < frames; ++i) {
    out[i] = static_cast<int16_t>(
        12000 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(start + i) / kRate));
  }
  return out;
}

class AudioStreamTest : public LoopbackTest {};

TEST_F(AudioStreamTest, PlaysPushedPcmThenReportsTheUnderrunAndRecovers) {
  LogCapture log;
  AudioStream stream(*engine_);
  stream.Play();
  // Waiting for the first data is not an underrun.
  Run(4096);
  EXPECT_EQ(stream.underrunCount(), 0);

  ASSERT_TRUE(stream.queue()->Push(SineBlock(kRate / 5)));
  auto heard = RunSeconds(0.15);
  EXPECT_GT(Rms(Left(heard)), 0.1);
  EXPECT_NEAR(ZeroCrossingRate(Left(heard)), 441, 10);

  auto after = RunSeconds(0.3);
  EXPECT_LT(Rms(std::vector<float>(after.end() - 4096, after.end())), 1e-4);
  EXPECT_TRUE(stream.starving());
  EXPECT_EQ(stream.underrunCount(), 1);
  EXPECT_TRUE(stream.IsPlaying()) << "a starved stream still wants to play";
  EXPECT_TRUE(log.Contains("ran out of data"));

  ASSERT_TRUE(stream.queue()->Push(SineBlock(kRate / 5)));
  Run(1024);
  EXPECT_GT(Rms(Left(Run(4096))), 0.1);
  EXPECT_FALSE(stream.starving());
  RunSeconds(0.3);
  EXPECT_EQ(stream.underrunCount(), 2);
}

TEST_F(AudioStreamTest, AnEndedQueueStopsTheStreamWithoutAnUnderrun) {
  AudioStream stream(*engine_);
  ASSERT_TRUE(stream.queue()->Push(SineBlock(4000)));
  stream.queue()->MarkEnd();
  stream.Play();
  RunSeconds(0.3);
  EXPECT_FALSE(stream.IsPlaying());
  EXPECT_EQ(stream.underrunCount(), 0);
}

TEST_F(AudioStreamTest, AGeneratorKeepsItFedAndStopDropsQueuedAudio) {
  AudioStream stream(*engine_, AudioStreamFormat{.channels = 1, .sampleRate = kRate});
  size_t made = 0;
  stream.SetGenerator([&made](std::span<int16_t> out) {
    auto block = SineBlock(out.size(), 441, made);
    std::copy(block.begin(), block.end(), out.begin());
    made += out.size();
  });
  stream.Play();
  auto heard = RunSeconds(1.0);
  EXPECT_EQ(stream.underrunCount(), 0);
  EXPECT_NEAR(ZeroCrossingRate(Left(heard)), 441, 5);
  EXPECT_NEAR(static_cast<double>(made), kRate * 1.0, 4 * 1024.0) << "made about as fast as played";

  stream.Stop();
  Run(1024);
  EXPECT_LT(Rms(Left(Run(4096))), 1e-4);
  EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(AudioStreamTest, PauseHoldsTheStreamWithoutCountingAnUnderrun) {
  AudioStream stream(*engine_);
  stream.SetGenerator([](std::span<int16_t> out) {
    auto block = SineBlock(out.size());
    std::copy(block.begin(), block.end(), out.begin());
  });
  stream.Play();
  RunSeconds(0.2);
  stream.Pause();
  Run(1024);
  EXPECT_LT(Rms(Left(RunSeconds(0.3))), 1e-4);
  stream.UnPause();
  EXPECT_GT(Rms(Left(RunSeconds(0.2))), 0.1);

  engine_->PauseAll();
  Run(1024);
  EXPECT_LT(Rms(Left(RunSeconds(0.3))), 1e-4);
  engine_->ResumeAll();
  EXPECT_GT(Rms(Left(RunSeconds(0.2))), 0.1);
  EXPECT_EQ(stream.underrunCount(), 0);
}

TEST(AudioStreamNullBackend, ConsumesAtThePlayingRateAndReportsUnderruns) {
  AudioEngineOptions options;
  options.backend = AudioBackend::Null;
  AudioEngine engine(options);
  AudioStream stream(engine);
  ASSERT_TRUE(stream.queue()->Push(SineBlock(kRate / 2)));
  stream.Play();
  for (int i = 0; i < 10; ++i) engine.Update(0.02);
  EXPECT_FALSE(stream.starving());
  EXPECT_LT(stream.queue()->queuedFrames(), static_cast<size_t>(kRate / 2));
  for (int i = 0; i < 30; ++i) engine.Update(0.02);
  EXPECT_TRUE(stream.starving());
  EXPECT_EQ(stream.underrunCount(), 1);
}

}  // namespace
}  // namespace orv::audiotest
