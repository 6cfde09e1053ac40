#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/wav_codec.h"
#include "platform/core/debug.h"

namespace orv {
namespace {

struct AssetCase {
  const char* path;
  float minSeconds, maxSeconds;
  int channels;
};

TEST(AudioClip, TheGameSoundFilesLoadWithTheirLengths) {
  const AssetCase cases[] = {
      {"assets/sounds/button_click.wav", 0.03f, 0.2f, 1},
      {"assets/sounds/result_slide.wav", 0.2f, 0.8f, 1},
      {"assets/sounds/door_open.wav", 0.3f, 1.5f, 1},
      {"assets/sounds/door_close.wav", 0.2f, 1.0f, 1},
      {"assets/sounds/music_loop.ogg", 20.0f, 30.0f, 2},
      {"assets/sounds/horn.wav", 0.2f, 1.0f, 1},
      {"assets/sounds/indicator_tick.wav", 0.01f, 0.1f, 1},
      {"assets/sounds/crash_thud.wav", 0.2f, 1.0f, 1},
      {"assets/sounds/coin_pickup.wav", 0.1f, 0.6f, 1},
      {"assets/sounds/success_jingle.wav", 0.5f, 2.0f, 1},
      {"assets/sounds/fail.wav", 0.4f, 1.5f, 1},
  };
  for (const auto& c : cases) {
    auto clip = AudioClip::Load(c.path);
    ASSERT_TRUE(clip) << c.path;
    EXPECT_EQ(clip->channels(), c.channels) << c.path;
    EXPECT_GE(clip->length(), c.minSeconds) << c.path;
    EXPECT_LE(clip->length(), c.maxSeconds) << c.path;
    EXPECT_NEAR(clip->length(), static_cast<double>(clip->samples()) / clip->frequency(), 1e-4);
    // Not silent, not clipped.
    int peak = 0;
    for (int16_t s : clip->pcm().samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << c.path;
    EXPECT_LT(peak, 32767) << c.path;
  }
}

TEST(AudioClip, AMusicLoopEndsWhereItBegins) {
  // The loop seam: the last and first frames are close, so no click.
  auto clip = AudioClip::Load("assets/sounds/music_loop.ogg");
  ASSERT_TRUE(clip);
  const auto& s = clip->pcm().samples;
  EXPECT_LT(std::abs(s[0] - s[s.size() - 2]), 2000);
}

TEST(WavCodec, RoundTripsStereoSixteenBit) {
  PcmData pcm{2, 22050, {0, 1, -1, 32767, -32768, 1234, 5, -5}};
  auto decoded = DecodeWav(EncodeWav(pcm));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->channels, 2);
  EXPECT_EQ(decoded->sampleRate, 22050);
  EXPECT_EQ(decoded->samples, pcm.samples);
}

// A WAV with one sample of the given raw format, to check the conversions.
std::vector<uint8_t> OneSampleWav(uint16_t format, uint16_t bits, std::vector<uint8_t> sample) {
  PcmData empty{1, 8000, {}};
  auto wav = EncodeWav(empty);
  wav[20] = static_cast<uint8_t>(format);
  wav[34] = static_cast<uint8_t>(bits);
  wav[40] = static_cast<uint8_t>(sample.size());
  wav.insert(wav.end(), sample.begin(), sample.end());
  return wav;
}

TEST(WavCodec, ReadsOtherSampleFormatsAsSixteenBit) {
  float half = -0.5f;
  std::vector<uint8_t> halfBytes(4);
  std::memcpy(halfBytes.data(), &half, 4);
  struct Case {
    const char* name;
    uint16_t format, bits;
    std::vector<uint8_t> sample;
    int16_t expected;
  } cases[] = {
      {"8-bit unsigned", 1, 8, {0xC0}, 0x4000},
      {"24-bit", 1, 24, {0x00, 0x34, 0x12}, 0x1234},
      {"32-bit", 1, 32, {0x00, 0x00, 0x00, 0x80}, -32768},
      {"float", 3, 32, halfBytes, -16383},
  };
  for (const auto& c : cases) {
    auto decoded = DecodeWav(OneSampleWav(c.format, c.bits, c.sample));
    ASSERT_TRUE(decoded) << c.name;
    ASSERT_EQ(decoded->samples.size(), 1u) << c.name;
    EXPECT_EQ(decoded->samples[0], c.expected) << c.name;
  }
}

TEST(AudioClip, BrokenDataIsRefusedWithALogLine) {
  auto wav = EncodeWav(PcmData{1, 8000, {1, 2, 3}});
  auto badRate = wav;
  badRate[24] = 0x10;  // 16 Hz
  badRate[25] = badRate[26] = badRate[27] = 0;
  auto noData = wav;
  std::memcpy(noData.data() + 36, "junk", 4);
  std::vector<uint8_t> lyingFmt(wav.begin(), wav.begin() + 20);
  std::vector<uint8_t> fakeOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {"empty", {}, "not a RIFF/WAVE"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
      {"truncated fmt", lyingFmt, "bad fmt chunk"},
      {"no data chunk", noData, "no data chunk"},
      {"bad sample rate", badRate, "sample rate"},
      {"fake ogg", fakeOgg, "Ogg Vorbis"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::FromBytes(c.bytes, c.name)) << c.name;
    EXPECT_TRUE(log.Contains(c.why)) << c.name;
    EXPECT_TRUE(log.Contains(c.name)) << c.name;
  }
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load("no/such/file.wav"));
  EXPECT_TRUE(log.Contains("no/such/file.wav"));
}

TEST(AudioClip, AWavTruncatedInItsDataKeepsTheWholeFrames) {
  auto wav = EncodeWav(PcmData{2, 8000, {1, 2, 3, 4, 5, 6}});
  wav.erase(wav.end() - 3, wav.end());  // one and a half samples short
  auto clip = AudioClip::FromBytes(wav, "short");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 2u);
}

}  // namespace
}  // namespace orv
