#include "settings/radio_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/radio/stream_player.h"
#include "platform/radio/stream_test_server.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/audio_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "settings/localization.h"
#include "settings/radio_canvas.h"
#include "settings/sound_manager.h"
#include "support/temp_folder.h"

namespace orv {
namespace {

using radiotest::StreamRoute;
using radiotest::StreamTestServer;

std::vector<std::uint8_t> Fixture(const char* name) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/platform/radio/fixtures/" + name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RadioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    AudioSystem::Shutdown();
    AudioEngineOptions o;
    o.backend = AudioBackend::Null;
    AudioSystem::Install(o);
    SceneManager::CreateEmptyScene("Drive");
    Application::SetAssetsPath(ORV_SOURCE_DIR);
    Application::hooks().reachability = nullptr;
    Localization::ResetForTests();
    PlayerPrefs::Open(folder_ / "prefs.json");
    PlayerPrefs::DeleteAll();

    auto mp3 = Fixture("tone_441.mp3");
    auto ogg = Fixture("tone_441.ogg");
    ASSERT_FALSE(mp3.empty());
    ASSERT_FALSE(ogg.empty());
    server_.Route("/pop.mp3", {200, "audio/mpeg", {mp3}, true});
    server_.Route("/jazz.ogg", {200, "audio/ogg", {ogg}, true});

    radio_ = RadioCanvas::Create();
    ASSERT_NE(radio_, nullptr);
    radio_->radioCanvas->SetActive(true);
    radio_->player->stations = {{"Loopback Pop", server_.Url("/pop.mp3")},
                                {"Loopback Jazz", server_.Url("/jazz.ogg")}};
    Frames(2);
  }
  void TearDown() override {
    Engine::Reset();
    AudioSystem::Shutdown();
    Localization::ResetForTests();
    Application::hooks().reachability = nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(1.0 / 60);
  }
  // Frames until `done` holds; false after a generous real-time bound (the
  // server and the decoder are real threads).
  template <class Pred>
  bool RunUntil(Pred done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Engine::RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void Click(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<Button>()->Press();
  }
  bool Green() const { return radio_->radioImg->color == Color(0, 1, 0, 1); }
  bool White() const { return radio_->radioImg->color == Color(1, 1, 1, 1); }

  // A menu's sound manager with its music playing.
  SoundManager* MusicPlaying() {
    GameObject* go = GameObject::Create("SoundManager");
    go->AddComponent<AudioSource>();
    go->AddComponent<AudioSource>();
    auto* sm = go->AddComponent<SoundManager>();
    PcmData pcm;
    pcm.samples.assign(44100, 1000);
    sm->clipMusic = AudioClip::FromPcm(std::move(pcm), "music");
    sm->StartMusic();
    return sm;
  }

  test::TempFolder folder_;
  StreamTestServer server_;
  RadioSystem* radio_ = nullptr;
};

TEST_F(RadioSystemTest, PlayNamesTheStationLightsTheIconAndCountsTheData) {
  Click("Radio/RadioCanvas/RadioButton");
  EXPECT_TRUE(radio_->radioPop->activeSelf());
  EXPECT_EQ(radio_->textRadioStation->text, "???");
  EXPECT_TRUE(White());

  Click("Radio/RadioCanvas/RadioPop/Play");
  ASSERT_TRUE(RunUntil([&] { return radio_->stopButton->activeSelf(); }));
  EXPECT_EQ(radio_->textRadioStation->text, "Loopback Pop");
  EXPECT_TRUE(Green());
  EXPECT_FALSE(radio_->playButton->activeSelf());
  EXPECT_TRUE(radio_->player->isAudioPlaying());

  // The received-data text follows the stream, second by second of play.
  ASSERT_TRUE(RunUntil([&] { return radio_->textDownloadSize->text != "0 B"; }));
  std::uint64_t first = radio_->player->station().totalDataSize;
  ASSERT_TRUE(RunUntil([&] {
    return radio_->textDownloadSize->text != StreamPlayer::FormatBytes(first) &&
           radio_->player->station().totalDataSize > first;
  }));
  EXPECT_GE(radio_->playtime, 1);

  Click("Radio/RadioCanvas/RadioPop/Stop");
  EXPECT_EQ(radio_->textRadioStation->text, "???");
  EXPECT_EQ(radio_->textDownloadSize->text, "0 B");
  EXPECT_TRUE(White());
  EXPECT_TRUE(radio_->playButton->activeSelf());
  EXPECT_FALSE(radio_->stopButton->activeSelf());
  EXPECT_FALSE(radio_->player->isPlayback());
  ASSERT_TRUE(RunUntil([&] { return server_.openConnections() == 0; }));
}

TEST_F(RadioSystemTest, AnOggStationPlaysToo) {
  radio_->player->stationIndex = 1;
  radio_->PlayRadio();
  ASSERT_TRUE(RunUntil([&] { return radio_->player->isAudioPlaying(); }));
  EXPECT_EQ(radio_->textRadioStation->text, "Loopback Jazz");
  EXPECT_TRUE(radio_->textError->text.empty());
  radio_->StopRadio();
}

TEST_F(RadioSystemTest, PressingPlayTurnsTheMusicSettingOffForGood) {
  SoundManager* sm = MusicPlaying();
  ASSERT_TRUE(sm->musicSource->isPlaying());
  ASSERT_EQ(PlayerPrefs::GetInt("music", 1), 1);

  radio_->PlayRadio();
  EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 0);
  EXPECT_FALSE(sm->musicSource->isPlaying());

  radio_->StopRadio();
  radio_->PlayRadio();
  EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 0);
  radio_->StopRadio();
}

TEST_F(RadioSystemTest, AnUnreachableStationShowsTheErrorUntilTheNextPlaybackStarts) {
  radio_->player->stations = {
      {"Nowhere", "http://127.0.0.1:" + std::to_string(StreamTestServer::ClosedPort()) + "/x.mp3"},
      {"Loopback Pop", server_.Url("/pop.mp3")}};
  radio_->PlayRadio();
  ASSERT_TRUE(RunUntil([&] { return !radio_->textError->text.empty(); }));
  EXPECT_NE(radio_->textError->text.find("onnect"), std::string::npos) << radio_->textError->text;
  EXPECT_FALSE(radio_->noInternet->activeSelf());
  EXPECT_TRUE(radio_->playButton->activeSelf());
  EXPECT_TRUE(White());

  radio_->player->stationIndex = 1;
  radio_->PlayRadio();
  ASSERT_TRUE(RunUntil([&] { return radio_->textRadioStation->text == "Loopback Pop"; }));
  EXPECT_TRUE(radio_->textError->text.empty());
  radio_->StopRadio();
}

// What fails after the station answered still reaches the player's eyes:
// the pop-up ends on the error with the play button back, never on "playing".
TEST_F(RadioSystemTest, AStationThatSendsNoSoundOrTooLittleEndsOnAnErrorTheDriverSees) {
  auto mp3 = Fixture("tone_441.mp3");
  std::vector<std::vector<std::uint8_t>> drops;
  for (size_t at = 0; at + 100 <= mp3.size(); at += 100)
    drops.emplace_back(mp3.begin() + static_cast<std::ptrdiff_t>(at),
                       mp3.begin() + static_cast<std::ptrdiff_t>(at + 100));
  server_.Route("/trickle.mp3", {200, "audio/mpeg", drops, true, 200});
  server_.Route("/silent.mp3", {200, "audio/mpeg", {std::vector<std::uint8_t>(4000, 0)}, false});
  radio_->player->slowWindowSeconds = 1;
  struct Case {
    const char* path;
    const char* errorPart;
  } cases[] = {{"/trickle.mp3", "too slow"}, {"/silent.mp3", "before any sound"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    radio_->player->stations = {{"Weak", server_.Url(c.path)}};
    radio_->PlayRadio();
    ASSERT_TRUE(RunUntil([&] { return !radio_->player->isPlayback(); }));
    EXPECT_NE(radio_->textError->text.find(c.errorPart), std::string::npos)
        << radio_->textError->text;
    EXPECT_EQ(radio_->textRadioStation->text, "???");
    EXPECT_TRUE(radio_->playButton->activeSelf());
    EXPECT_FALSE(radio_->stopButton->activeSelf());
    EXPECT_TRUE(White());
  }
}

TEST_F(RadioSystemTest, WithoutInternetTheNoticeShowsAndNothingPlays) {
  Application::hooks().reachability = [] { return NetworkReachability::NotReachable; };
  PlayerPrefs::SetInt("music", 1);
  Click("Radio/RadioCanvas/RadioButton");
  Click("Radio/RadioCanvas/RadioPop/Play");
  EXPECT_TRUE(radio_->noInternet->activeSelf());
  Text* notice = radio_->noInternet->FindChild("Text")->GetComponent<Text>();
  EXPECT_EQ(notice->text, Localization::Text("checkinternet"));
  EXPECT_FALSE(radio_->player->isPlayback());
  EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 1);
  Frames(10);
  EXPECT_EQ(server_.requests(), 0);

  // Closing the pop-up hides the notice with it.
  Click("Radio/RadioCanvas/RadioButton");
  EXPECT_FALSE(radio_->radioPop->activeSelf());
  EXPECT_FALSE(radio_->noInternet->activeSelf());
}

TEST_F(RadioSystemTest, TheRadioIsOneObjectThatOutlivesSceneLoads) {
  EXPECT_EQ(RadioCanvas::Create(), radio_);
  EXPECT_EQ(radio_->gameObject()->scene(), SceneManager::persistentScene());

  GameObject* second = GameObject::Create("Radio2");
  second->AddComponent<RadioSystem>();
  Frames(1);
  EXPECT_EQ(GameObject::Find("Radio2"), nullptr);
  EXPECT_EQ(RadioSystem::instance.get(), radio_);

  // Returning to the menu destroys the radio, which ends the playback.
  radio_->PlayRadio();
  ASSERT_TRUE(RunUntil([&] { return radio_->player->isAudioPlaying(); }));
  Destroy(radio_->gameObject());
  Frames(1);
  EXPECT_FALSE(RadioSystem::instance);
  ASSERT_TRUE(RunUntil([&] { return server_.openConnections() == 0; }));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The shipped stations are real broadcasters' streams: every entry loads, and
// names where its address is published, so a dead address can be checked.
TEST(RadioStationList, EveryShippedStationLoadsAndNamesItsSource) {
  Application::SetAssetsPath(ORV_SOURCE_DIR);
  std::ifstream in(RadioCanvas::StationListPath());
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(list.is_array());
  ASSERT_FALSE(list.empty());
  for (const auto& entry : list) {
    SCOPED_TRACE(entry.dump());
    const std::string url = entry.value("url", "");
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_EQ(url.find(".invalid"), std::string::npos);
    EXPECT_GT(entry.value("source", "").size(), 20u);
  }
  EXPECT_EQ(RadioCanvas::LoadStations().size(), list.size());
}

}  // namespace
}  // namespace orv
