#include "platform/audio/audio_voice.h"

#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "platform/core/debug.h"

namespace orv::audiotest {
namespace {

class AudioVoiceTest : public LoopbackTest {};

TEST_F(AudioVoiceTest, APlayingClipIsHeardAStoppedOrMutedOneIsSilent) {
  AudioVoice voice(*engine_);
  voice.SetClip(SineClip(440, 1.0f));
  voice.SetLoop(true);
  EXPECT_EQ(Rms(Left(Run(2048))), 0.0);

  voice.Play();
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_GT(Rms(Left(Run(4096))), 0.1);

  voice.SetMute(true);
  Run(1024);  // the gain change lands within a mix block
  EXPECT_LT(Rms(Left(Run(4096))), 1e-4);
  EXPECT_TRUE(voice.IsPlaying()) << "muting does not stop playback";

  voice.SetMute(false);
  voice.Stop();
  EXPECT_FALSE(voice.IsPlaying());
  Run(1024);
  EXPECT_LT(Rms(Left(Run(4096))), 1e-4);
}

TEST_F(AudioVoiceTest, HalfVolumeHalvesTheAmplitude) {
  AudioVoice voice(*engine_);
  voice.SetClip(SineClip(441, 1.0f));
  voice.SetLoop(true);
  voice.Play();
  Run(2048);
  double full = Rms(Left(Run(8820)));
  voice.SetVolume(0.5f);
  Run(2048);
  double half = Rms(Left(Run(8820)));
  EXPECT_NEAR(half / full, 0.5, 0.02);

  // The listener's master volume scales everything the same way.
  voice.SetVolume(1.0f);
  engine_->SetMasterVolume(0.5f);
  Run(2048);
  EXPECT_NEAR(Rms(Left(Run(8820))) / full, 0.5, 0.02);
}

TEST_F(AudioVoiceTest, PitchScalesTheMeasuredFrequency) {
  AudioVoice voice(*engine_);
  voice.SetClip(SineClip(441, 1.0f));
  voice.SetLoop(true);
  voice.Play();
  Run(2048);
  double base = ZeroCrossingRate(Left(RunSeconds(0.5)));
  EXPECT_NEAR(base, 441, 5);

  for (float pitch : {2.0f, 0.5f, 1.5f}) {
    voice.SetPitch(pitch);
    Run(2048);
    EXPECT_NEAR(ZeroCrossingRate(Left(RunSeconds(0.5))) / base, pitch, 0.03) << "pitch " << pitch;
  }
}

TEST_F(AudioVoiceTest, AClipWithoutLoopEndsAndReportsItsTime) {
  AudioVoice voice(*engine_);
  voice.SetClip(SineClip(440, 0.25f));
  voice.Play();
  RunSeconds(0.1);
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_NEAR(voice.time(), 0.1, 0.03);
  RunSeconds(0.2);
  EXPECT_FALSE(voice.IsPlaying());

  // A time set while stopped is where the next Play starts.
  voice.SetTime(0.2f);
  voice.Play();
  RunSeconds(0.1);
  EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(AudioVoiceTest, OneShotsOverlapAndAreRecycledWhenDone) {
  AudioVoice voice(*engine_);
  auto clip = SineClip(441, 0.2f, 0.25f);
  voice.PlayOneShot(clip);
  // 2000 frames are whole periods of the sine, so the later shots start in
  // phase with the first and the three add up to 2.5 times its level.
  double one = Rms(Left(Run(2000)));
  voice.PlayOneShot(clip);
  voice.PlayOneShot(clip, 0.5f);
  EXPECT_EQ(voice.activeOneShots(), 3);
  EXPECT_FALSE(voice.IsPlaying()) << "one-shots are not the voice's clip";
  EXPECT_NEAR(Rms(Left(Run(2000))) / one, 2.5, 0.1) << "overlapping shots add up";

  RunSeconds(0.3);
  EXPECT_EQ(voice.activeOneShots(), 0);

  // Muting the voice silences its one-shots at once.
  voice.PlayOneShot(clip);
  voice.PlayOneShot(clip);
  voice.SetMute(true);
  Run(1024);
  EXPECT_LT(Rms(Left(Run(2048))), 1e-4);
  EXPECT_EQ(voice.activeOneShots(), 2);
}

TEST_F(AudioVoiceTest, OneShotsPastTheLimitCutTheOldest) {
  AudioVoice voice(*engine_);
  auto clip = SineClip(441, 1.0f, 0.01f);
  for (int i = 0; i < AudioVoice::kMaxOneShots + 5; ++i) voice.PlayOneShot(clip);
  EXPECT_EQ(voice.activeOneShots(), AudioVoice::kMaxOneShots);
  voice.Stop();
  EXPECT_EQ(voice.activeOneShots(), 0);
}

TEST_F(AudioVoiceTest, PauseAllSilencesAndResumeAllGoesOn) {
  AudioVoice voice(*engine_);
  voice.SetClip(SineClip(440, 0.5f));
  voice.Play();
  RunSeconds(0.1);
  engine_->PauseAll();
  Run(1024);
  EXPECT_LT(Rms(Left(RunSeconds(0.5))), 1e-4);
  EXPECT_TRUE(voice.IsPlaying()) << "held, not stopped";

  // A sound started during the pause waits for the resume.
  AudioVoice late(*engine_);
  late.SetClip(SineClip(440, 0.5f));
  late.Play();
  EXPECT_LT(Rms(Left(Run(2048))), 1e-4);

  engine_->ResumeAll();
  EXPECT_GT(Rms(Left(Run(4096))), 0.1);
  // The first clip had 0.4 s left when paused; the late one all of its 0.5 s.
  RunSeconds(0.4);
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_TRUE(late.IsPlaying());
}

TEST_F(AudioVoiceTest, ThreeDimensionalSourcesAreOnTheirSideAndFadeWithDistance) {
  engine_->SetListenerPose(Vector3::zero(), Quaternion::identity());
  AudioVoice voice(*engine_);
  voice.SetClip(SineClip(440, 1.0f));
  voice.SetLoop(true);
  voice.SetSpatialBlend(1.0f);
  voice.SetDistanceRange(1.0f, 100.0f);
  voice.SetPosition({3, 0, 0});  // to the right of a listener facing +Z
  voice.Play();
  Run(2048);
  auto near = Run(8192);
  EXPECT_GT(Rms(Right(near)), 2 * Rms(Left(near)));

  voice.SetPosition({30, 0, 0});
  Run(2048);
  EXPECT_LT(Rms(Right(Run(8192))), Rms(Right(near)) * 0.2);

  // Turned to face +X, the source is ahead: both ears alike.
  engine_->SetListenerPose(Vector3::zero(), Quaternion::Euler(0, 90, 0));
  voice.SetPosition({3, 0, 0});
  Run(2048);
  auto ahead = Run(8192);
  EXPECT_NEAR(Rms(Left(ahead)) / Rms(Right(ahead)), 1.0, 0.1);
}

TEST(AudioVoiceNullBackend, KeepsStateWithoutADevice) {
  AudioEngineOptions options;
  options.backend = AudioBackend::Null;
  AudioEngine engine(options);
  ASSERT_EQ(engine.backend(), AudioBackend::Null);

  AudioVoice voice(engine);
  voice.SetClip(SineClip(440, 0.5f));
  voice.Play();
  engine.Update(0.3);
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_NEAR(voice.time(), 0.3, 1e-3);
  engine.Update(0.3);
  EXPECT_FALSE(voice.IsPlaying());

  voice.SetLoop(true);
  voice.Play();
  engine.Update(0.6);
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_NEAR(voice.time(), 0.1, 1e-3);

  engine.PauseAll();
  engine.Update(1.0);
  EXPECT_NEAR(voice.time(), 0.1, 1e-3) << "time stands still while paused";
  engine.ResumeAll();

  voice.PlayOneShot(SineClip(440, 0.2f));
  EXPECT_EQ(voice.activeOneShots(), 1);
  engine.Update(0.25);
  EXPECT_EQ(voice.activeOneShots(), 0);
}

}  // namespace
}  // namespace orv::audiotest

namespace orv::audiotest {
namespace {

TEST(AudioEngineBackends, EveryBackendPlaysAndEndsAClipDrivenByUpdateAlone) {
  // A headless run drives audio only through Update: loopback mixes what
  // Update's time covers, null mode counts it, the default device plays it
  // (or falls back to null where the machine has no sound card).
  struct Case {
    const char* name;
    AudioEngineOptions options;
  } cases[] = {
      {"loopback", {AudioBackend::Loopback, kRate, true}},
      {"null", {AudioBackend::Null, kRate, false}},
  };
  for (const auto& c : cases) {
    AudioEngine engine(c.options);
    if (c.options.backend == AudioBackend::Loopback) {
      LogCapture log;
      AudioEngine second(c.options);
      EXPECT_EQ(second.backend(), AudioBackend::Null) << "one OpenAL context per process";
      EXPECT_TRUE(log.Contains("another audio engine"));
    }
    AudioVoice voice(engine);
    voice.SetClip(SineClip(440, 0.2f));
    voice.SetVolume(0.0f);
    voice.Play();
    engine.Update(0.1);
    EXPECT_TRUE(voice.IsPlaying()) << c.name;
    for (int i = 0; i < 10; ++i) engine.Update(0.02);
    EXPECT_FALSE(voice.IsPlaying()) << c.name;
  }
}

}  // namespace
}  // namespace orv::audiotest
