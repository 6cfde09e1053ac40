#include "settings/sound_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/game_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/sound/audio_listener.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/audio_system.h"

namespace orv::gametest {
namespace {

// A loopback mixer the test renders itself, so what sounds can be measured.
class SoundTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AudioSystem::Shutdown();
    AudioEngineOptions o;
    o.backend = AudioBackend::Loopback;
    AudioSystem::Install(o);
  }
  void TearDown() override {
    GameTest::TearDown();
    AudioSystem::Shutdown();
  }
  static std::shared_ptr<const AudioClip> Clip(const char* file) {
    return AudioClip::Load(std::string(ORV_SOURCE_DIR) + "/assets/sounds/" + file);
  }
  SoundManager* MakeSoundManager(const std::string& name = "SoundManager") {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);  // wake with every part in place, as a scene does
    go->AddComponent<AudioSource>();
    go->AddComponent<AudioSource>();
    auto* sm = go->AddComponent<SoundManager>();
    sm->clipMusic = Clip("music_loop.ogg");
    sm->clipButton = Clip("button_click.wav");
    sm->clipButtonSlide = Clip("result_slide.wav");
    sm->clipOpenDoor = Clip("door_open.wav");
    sm->clipCloseDoor = Clip("door_close.wav");
    go->SetActive(true);
    return sm;
  }
  // RMS of the next `seconds` of the mix.
  double Loudness(double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * 44100) * 2);
    AudioSystem::Get()->engine().Render(out);
    double sum = 0;
    for (float v : out) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(out.size()));
  }
};

TEST_F(SoundTest, PicksItsTwoSourcesAndTheClipsAreReal) {
  SoundManager* sm = MakeSoundManager();
  auto sources = sm->gameObject()->GetComponents<AudioSource>();
  EXPECT_EQ(sm->sfxSource.get(), sources[0]);
  EXPECT_EQ(sm->musicSource.get(), sources[1]);
  for (const auto& c :
       {sm->clipMusic, sm->clipButton, sm->clipButtonSlide, sm->clipOpenDoor, sm->clipCloseDoor}) {
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->length(), 0.02f);
  }
  EXPECT_GT(sm->clipMusic->length(), 4.0f);
}

TEST_F(SoundTest, StartMusicLoopsAndDoesNotRestartWhilePlaying) {
  SoundManager* sm = MakeSoundManager();
  sm->StartMusic();
  ASSERT_TRUE(sm->musicSource->isPlaying());
  EXPECT_TRUE(sm->musicSource->loop());
  EXPECT_GT(Loudness(0.5), 0.001);
  float t = sm->musicSource->time();
  EXPECT_GT(t, 0.3f);
  sm->StartMusic();
  EXPECT_GE(sm->musicSource->time(), t);
  sm->StopMusic();
  EXPECT_FALSE(sm->musicSource->isPlaying());
  EXPECT_FALSE(sm->musicSource->loop());
}

TEST_F(SoundTest, MutedEffectsAreSilentWhileTheMusicKeepsPlaying) {
  SoundManager* sm = MakeSoundManager();
  sm->MuteSfx();
  sm->PlayButtonSound();
  sm->PlayOpenDoor();
  EXPECT_LT(Loudness(0.2), 1e-5);
  sm->StartMusic();
  EXPECT_GT(Loudness(0.3), 0.001);
  sm->StopMusic();
  sm->UnmuteSfx();
  sm->PlayCloseDoor();
  EXPECT_GT(Loudness(0.2), 0.001);
}

TEST_F(SoundTest, EffectsOverlapAsOneShots) {
  SoundManager* sm = MakeSoundManager();
  sm->PlayButtonSound();
  sm->PlayButtonSlide();
  sm->PlayOpenDoor();
  EXPECT_EQ(sm->sfxSource->activeOneShots(), 3);
}

TEST_F(SoundTest, FadeLowersTheMusicToSilenceInTenStepsAndOnlyWhilePlaying) {
  SoundManager* sm = MakeSoundManager();
  sm->FadeMusic();
  Seconds(1.0);
  EXPECT_FLOAT_EQ(sm->musicSource->volume(), 1.0f) << "nothing to fade while stopped";

  sm->StartMusic();
  sm->FadeMusic();
  Seconds(1.01);
  EXPECT_NEAR(sm->musicSource->volume(), 0.5f, 1e-4f);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(sm->musicSource->volume(), 0.0f);
  EXPECT_TRUE(sm->musicSource->isPlaying()) << "a fade leaves the source playing";
  sm->StartMusic();
  EXPECT_FLOAT_EQ(sm->musicSource->volume(), 1.0f) << "starting the music brings it back";
}

TEST_F(SoundTest, OneManagerSurvivesSceneLoadsAndItsFadeGoesOn) {
  SoundManager* first = MakeSoundManager();
  first->StartMusic();
  first->FadeMusic();
  Seconds(0.5);
  SceneManager::CreateEmptyScene("Next");
  SoundManager* second = MakeSoundManager("SoundManager2");
  Frames(1);
  EXPECT_EQ(SoundManager::instance.get(), first);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
  (void)second;
  Seconds(2.0);
  EXPECT_FLOAT_EQ(first->musicSource->volume(), 0.0f);
}

TEST_F(SoundTest, TheSystemPlacesSpatialSourcesAndTheListener) {
  GameObject* ear = GameObject::Create("Camera");
  ear->transform().SetPosition({1, 2, 3});
  ear->AddComponent<AudioListener>();
  GameObject* car = GameObject::Create("Horn");
  auto* src = car->AddComponent<AudioSource>();
  src->SetSpatialBlend(1);
  src->SetClip(Clip("horn.wav"));
  src->SetLoop(true);
  src->Play();
  Frames(1);
  Vector3 p = AudioSystem::Get()->engine().listenerPosition();
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.z, 3);
  double near = Loudness(0.2);
  car->transform().SetPosition({1, 2, 200});
  Frames(1);
  EXPECT_LT(Loudness(0.2), near * 0.5) << "a far source sounds quieter";
  car->SetActive(false);
  EXPECT_FALSE(src->isPlaying()) << "switching the object off stops its sound";
}

TEST_F(SoundTest, LosingFocusPausesEverySound) {
  SoundManager* sm = MakeSoundManager();
  sm->StartMusic();
  AudioSystem::SetApplicationFocus(false);
  EXPECT_TRUE(AudioSystem::Get()->engine().paused());
  EXPECT_LT(Loudness(0.2), 1e-5);
  AudioSystem::SetApplicationFocus(true);
  EXPECT_FALSE(AudioSystem::Get()->engine().paused());
  EXPECT_GT(Loudness(0.2), 0.001);
}

}  // namespace
}  // namespace orv::gametest
