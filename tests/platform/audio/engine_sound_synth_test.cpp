#include "platform/audio/engine_sound_synth.h"

#include <gtest/gtest.h>

#include <array>

#include "audio_test_util.h"
#include "platform/audio/audio_stream.h"

namespace orv::audiotest {
namespace {

// Renders `seconds` after half a second of settling at steady inputs.
std::vector<float> Settled(EngineSoundSynth& synth, double seconds) {
  std::vector<int16_t> warm(kRate / 2);
  synth.Render(warm);
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * kRate));
  synth.Render(pcm);
  std::vector<float> out(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) out[i] = pcm[i] / 32768.0f;
  return out;
}

EngineSoundSynth SynthAt(const EngineSoundPack& pack, float rpm, float throttle) {
  EngineSoundSynth synth(pack, kRate, 7);
  synth.SetCurrentRevs(rpm);
  synth.SetGasPedal(throttle);
  synth.SetCurrentCarSpeed(5);
  return synth;
}

// A coarse spectral fingerprint: the energy share of eight octave bands from
// 31 Hz up, each probed by a plain DFT at six frequencies.
std::array<double, 8> BandProfile(const std::vector<float>& x) {
  std::array<double, 8> bands{};
  double total = 0;
  for (int b = 0; b < 8; ++b) {
    double lo = 31.25 * std::pow(2.0, b);
    for (int k = 0; k < 6; ++k) {
      double hz = lo * std::pow(2.0, k / 6.0);
      double re = 0, im = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        double a = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
        re += x[i] * std::cos(a);
        im += x[i] * std::sin(a);
      }
      bands[static_cast<size_t>(b)] += re * re + im * im;
    }
    total += bands[static_cast<size_t>(b)];
  }
  for (double& v : bands) v /= total;
  return bands;
}

TEST(EngineSoundSynth, HigherRevsGiveAHigherFundamentalInEveryPack) {
  for (const EngineSoundPack& pack : EngineSoundPacks()) {
    auto low = SynthAt(pack, 2000, 1);
    auto high = SynthAt(pack, 5000, 1);
    double fLow = Fundamental(Settled(low, 0.4), kRate, 10, 1000);
    double fHigh = Fundamental(Settled(high, 0.4), kRate, 10, 1000);
    ASSERT_GT(fLow, 0) << pack.name;
    EXPECT_NEAR(fHigh / fLow, 2.5, 0.25) << pack.name << ": " << fLow << " -> " << fHigh;
  }
}

TEST(EngineSoundSynth, PitchMultiplierScalesTheFundamental) {
  auto plain = SynthAt(EngineSoundPackAt(0), 3000, 1);
  auto raised = SynthAt(EngineSoundPackAt(0), 3000, 1);
  raised.SetPitchMultiplier(1.5f);
  double f0 = Fundamental(Settled(plain, 0.4), kRate, 10, 1000);
  double f1 = Fundamental(Settled(raised, 0.4), kRate, 10, 1000);
  EXPECT_NEAR(f1 / f0, 1.5, 0.1);
}

TEST(EngineSoundSynth, DisabledIsSilentAndEnabledSoundsAgain) {
  auto synth = SynthAt(EngineSoundPackAt(1), 3000, 1);
  EXPECT_GT(Rms(Settled(synth, 0.2)), 0.05);
  synth.SetEnabled(false);
  std::vector<int16_t> fade(kRate / 50);
  synth.Render(fade);
  std::vector<int16_t> quiet(kRate / 2, 1);
  synth.Render(quiet);
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int16_t v) { return v == 0; }));
  synth.SetEnabled(true);
  EXPECT_GT(Rms(Settled(synth, 0.2)), 0.05);
}

TEST(EngineSoundSynth, ThrottleMakesItLouderAndNothingClips) {
  for (const EngineSoundPack& pack : EngineSoundPacks()) {
    auto idle = SynthAt(pack, 4000, 0);
    auto loaded = SynthAt(pack, 4000, 1);
    EXPECT_GT(Rms(Settled(loaded, 0.5)), 1.2 * Rms(Settled(idle, 0.5))) << pack.name;

    auto flatOut = SynthAt(pack, pack.maxRpm, 1);
    flatOut.SetAggressiveness(1);
    flatOut.SetCurrentCarSpeed(flatOut.maxCarSpeed());
    auto x = Settled(flatOut, 0.5);
    size_t clipped =
        std::count_if(x.begin(), x.end(), [](float v) { return std::fabs(v) > 0.99f; });
    EXPECT_LT(clipped, x.size() / 1000) << pack.name;
  }
}

TEST(EngineSoundSynth, PacksSoundDifferent) {
  const auto& packs = EngineSoundPacks();
  ASSERT_GE(packs.size(), 4u);
  std::vector<std::array<double, 8>> profiles;
  for (const auto& pack : packs) {
    auto synth = SynthAt(pack, 3500, 1);
    profiles.push_back(BandProfile(Settled(synth, 0.25)));
  }
  for (size_t a = 0; a < packs.size(); ++a) {
    for (size_t b = a + 1; b < packs.size(); ++b) {
      double distance = 0;
      for (size_t i = 0; i < 8; ++i) distance += std::fabs(profiles[a][i] - profiles[b][i]);
      EXPECT_GT(distance, 0.15) << packs[a].name << " vs " << packs[b].name;
    }
  }
}

TEST(EngineSoundSynth, TheSameSeedRendersTheSameSound) {
  auto a = SynthAt(EngineSoundPackAt(3), 6000, 0.3f);
  auto b = SynthAt(EngineSoundPackAt(3), 6000, 0.3f);
  EXPECT_EQ(Settled(a, 0.2), Settled(b, 0.2));
}

TEST(EngineSoundSynth, AnUnknownPackIndexFallsBackToTheFirst) {
  EXPECT_EQ(EngineSoundPackAt(99).name, EngineSoundPacks().front().name);
  EXPECT_EQ(EngineSoundPackAt(-1).name, EngineSoundPacks().front().name);
}

class EngineSoundStreamTest : public LoopbackTest {};

TEST_F(EngineSoundStreamTest, FeedsAStreamThatFollowsTheRevs) {
  EngineSoundSynth synth(EngineSoundPackAt(0), kRate, 3);
  synth.SetGasPedal(true);
  AudioStream stream(*engine_);
  stream.SetGenerator([&synth](std::span<int16_t> out) { synth.Render(out); });
  stream.Play();

  synth.SetCurrentRevs(2000);
  RunSeconds(0.5);
  double fLow = Fundamental(Left(RunSeconds(0.4)), kRate, 10, 1000);
  synth.SetCurrentRevs(5000);
  RunSeconds(0.5);
  auto high = RunSeconds(0.4);
  double fHigh = Fundamental(Left(high), kRate, 10, 1000);
  EXPECT_GT(Rms(Left(high)), 0.02);
  EXPECT_NEAR(fHigh / fLow, 2.5, 0.3);
  EXPECT_EQ(stream.underrunCount(), 0);
}

}  // namespace
}  // namespace orv::audiotest
