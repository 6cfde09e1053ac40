#include "platform/radio/stream_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_test_util.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/scene.h"
#include "platform/radio/stream_test_server.h"
#include "platform/radio/test_encoders.h"

namespace orv::radiotest {
namespace {

using audiotest::kRate;

// Records the player's events in the order they came.
class EventLog : public Component {
 public:
  std::vector<std::string> events;
  std::vector<std::string> errors;
  std::string startedStation;
  float lastPlayTime = 0;

  void Attach(StreamPlayer& p) {
    p.OnPlaybackStart.Add(this, &EventLog::PlaybackStart);
    p.OnPlaybackEnd.Add(this, &EventLog::PlaybackEnd);
    p.OnAudioStart.Add(this, &EventLog::AudioStart);
    p.OnAudioEnd.Add(this, &EventLog::AudioEnd);
    p.OnProviderReady.Add(this, &EventLog::ProviderReady);
    p.OnError.Add(this, &EventLog::Error);
    p.OnPlayTimeUpdate.Add(this, &EventLog::PlayTime);
  }
  void PlaybackStart(const RadioStation& s) {
    events.push_back("playback start");
    startedStation = s.name;
  }
  void PlaybackEnd(const RadioStation&) { events.push_back("playback end"); }
  void AudioStart() { events.push_back("audio start"); }
  void AudioEnd() { events.push_back("audio end"); }
  void ProviderReady() { events.push_back("provider ready"); }
  void Error(const RadioStation&, const std::string& m) {
    events.push_back("error");
    errors.push_back(m);
  }
  void PlayTime(const RadioStation&, float t) { lastPlayTime = t; }
};

class StreamPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    SceneManager::CreateEmptyScene("Test");
    Application::hooks().reachability = nullptr;
    AudioEngineOptions o;
    o.backend = AudioBackend::Loopback;
    o.loopbackSampleRate = kRate;
    engine_ = std::make_unique<AudioEngine>(o);
    ASSERT_EQ(engine_->backend(), AudioBackend::Loopback) << "OpenAL Soft loopback is required";
    GameObject* go = GameObject::Create("Radio");
    player_ = go->AddComponent<StreamPlayer>(*engine_);
    log_ = go->AddComponent<EventLog>();
    log_->Attach(*player_);

    mp3_ = EncodeMp3(Sine(441, 1.0, 44100, 2), 44100, 2);
    server_.Route("/mp3", {200, "audio/mpeg", {mp3_}, true});
    server_.Route("/mp3-once", {200, "audio/mpeg", {mp3_}, false});
  }
  void TearDown() override {
    Engine::Reset();
    engine_.reset();
    Application::hooks().reachability = nullptr;
  }

  RadioStation Station(const std::string& name, const std::string& path) {
    return {name, server_.Url(path)};
  }

  // One audio block of the frame loop: the player's poll, the engine's
  // refill, the mixer. Returns the block heard.
  std::vector<float> Block() {
    player_->Poll();
    engine_->Update(1024.0 / kRate);
    std::vector<float> out(2048);
    engine_->Render(out);
    return out;
  }
  // Runs blocks until `done` holds; false after a generous real-time bound
  // (the server and the decoder are real threads).
  template <class Pred>
  bool RunUntil(Pred done, double boundSeconds = 20) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Block();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Mixes `seconds` of sound while keeping the stream fed. The mixer runs
  // far ahead of real time, so before each block it waits (boundedly) for
  // the decoder thread to have a block ready: a loaded machine slows the
  // decoder, and a gap it leaves is not the stream's fault.
  std::vector<float> Listen(double seconds) {
    std::vector<float> left;
    while (left.size() < seconds * kRate) {
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (player_->isAudioPlaying() && player_->bufferedFrames() < 1024 &&
             std::chrono::steady_clock::now() < until) {
        player_->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      auto b = Block();
      for (size_t i = 0; i < b.size(); i += 2) left.push_back(b[i]);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return left;
  }

  StreamTestServer server_;
  std::unique_ptr<AudioEngine> engine_;
  StreamPlayer* player_ = nullptr;
  EventLog* log_ = nullptr;
  std::vector<std::uint8_t> mp3_;
};

TEST_F(StreamPlayerTest, AnMp3StationPlaysItsToneAndStopEndsEverything) {
  player_->Play(Station("Loopback FM", "/mp3"));
  EXPECT_TRUE(player_->isPlayback());
  ASSERT_TRUE(RunUntil([&] { return player_->isAudioPlaying(); }));
  EXPECT_EQ(log_->startedStation, "Loopback FM");
  EXPECT_EQ(log_->events,
            (std::vector<std::string>{"playback start", "provider ready", "audio start"}));

  // Well past the 1 s loop of the station, so the looping is heard too.
  auto heard = Listen(1.5);
  std::vector<float> tail(heard.end() - kRate, heard.end());
  EXPECT_GT(audiotest::Rms(tail), 0.1);
  // The encoder's padding leaves a short quiet gap at each loop seam, so the
  // pitch is read by autocorrelation rather than by counting crossings.
  EXPECT_NEAR(audiotest::Fundamental(tail, kRate, 200, 1000), 441, 5);

  std::uint64_t before = player_->station().totalDataSize;
  EXPECT_GT(before, 0u);
  ASSERT_TRUE(RunUntil([&] { return player_->station().totalDataSize > before; }));
  EXPECT_GT(log_->lastPlayTime, 1.0f);

  player_->Stop();
  EXPECT_FALSE(player_->isPlayback());
  EXPECT_FALSE(player_->isAudioPlaying());
  EXPECT_EQ(log_->events.back(), "playback end");
  EXPECT_EQ(log_->events[log_->events.size() - 2], "audio end");
  EXPECT_TRUE(log_->errors.empty());
  // The player hangs up: the server sees its connection close.
  ASSERT_TRUE(RunUntil([&] { return server_.openConnections() == 0; }));
  auto silence = Listen(0.2);
  EXPECT_LT(audiotest::Rms(std::vector<float>(silence.end() - 2048, silence.end())), 1e-4);
}

TEST_F(StreamPlayerTest, AFiniteStreamPlaysOutThenEndsByItself) {
  player_->Play(Station("Short", "/mp3-once"));
  ASSERT_TRUE(RunUntil([&] { return !player_->isPlayback(); }));
  EXPECT_EQ(log_->events, (std::vector<std::string>{"playback start", "provider ready",
                                                    "audio start", "audio end", "playback end"}));
  EXPECT_EQ(player_->station().totalDataSize, mp3_.size());
  EXPECT_NEAR(player_->playTime(), 1.0, 0.1);
}

TEST_F(StreamPlayerTest, ChainedOggLinksOfDifferentRatesKeepThePitch) {
  // A station whose links change shape: stereo 44.1 kHz, then mono 22.05 kHz.
  // The stream keeps the first shape and the second link is converted to it.
  server_.Route("/ogg", {200,
                         "application/ogg",
                         {EncodeOgg(Sine(441, 0.6, 44100, 2), 44100, 2, 1),
                          EncodeOgg(Sine(441, 0.6, 22050, 1), 22050, 1, 2)},
                         true});
  player_->Play(Station("Chain", "/ogg"));
  ASSERT_TRUE(RunUntil([&] { return player_->isAudioPlaying(); }));
  auto heard = Listen(3.0);
  EXPECT_TRUE(log_->errors.empty()) << log_->errors.front();
  // Half-second windows fall in both kinds of link.
  for (size_t at = kRate / 2; at + kRate / 2 <= heard.size(); at += kRate / 2) {
    std::vector<float> w(heard.begin() + static_cast<std::ptrdiff_t>(at),
                         heard.begin() + static_cast<std::ptrdiff_t>(at + kRate / 2));
    EXPECT_NEAR(audiotest::ZeroCrossingRate(w), 441, 15) << "window at " << at;
  }
  player_->Stop();
}

TEST_F(StreamPlayerTest, FailuresArriveAsErrorEvents) {
  server_.Route("/page", {200, "text/html", {{'<', 'h', 't', 'm', 'l', '>'}}, false});
  server_.Route("/gone", {404, "", {}, false});
  server_.Route("/empty", {200, "audio/mpeg", {}, false});
  // MP3 by its type, but bytes no decoder finds a frame in, then the end.
  server_.Route("/noise", {200, "audio/mpeg", {std::vector<std::uint8_t>(6000, 0x21)}, false});
  // The first bytes of a real stream, cut off before a whole frame.
  server_.Route("/cut", {200, "audio/mpeg", {{mp3_.begin(), mp3_.begin() + 60}}, false});
  struct Case {
    std::string url;
    std::string errorPart;
    bool started;  // the server answered before it failed
  };
  const std::string closed = "http://127.0.0.1:" + std::to_string(StreamTestServer::ClosedPort());
  const std::vector<Case> cases = {
      {closed + "/mp3", "onnect", false},
      {server_.Url("/gone"), "404", false},
      {server_.Url("/page"), "unsupported stream format: text/html", true},
      {server_.Url("/empty"), "no audio", false},
      {server_.Url("/noise"), "before any sound", true},
      {server_.Url("/cut"), "before any sound", true},
      {"ftp://127.0.0.1/x.mp3", "tocol", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log_->events.clear();
    log_->errors.clear();
    LogCapture capture;
    player_->Play({"Broken", c.url});
    ASSERT_TRUE(RunUntil([&] { return !player_->isPlayback(); }));
    ASSERT_EQ(log_->errors.size(), 1u);
    EXPECT_NE(log_->errors[0].find(c.errorPart), std::string::npos) << log_->errors[0];
    EXPECT_EQ(player_->lastError(), log_->errors[0]);
    EXPECT_TRUE(capture.Contains("Radio: Broken"));
    bool sawStart =
        std::find(log_->events.begin(), log_->events.end(), "playback start") != log_->events.end();
    EXPECT_EQ(sawStart, c.started);
    EXPECT_FALSE(player_->isAudioPlaying());
  }
}

// Under a real audio rate a station cannot be heard; it ends with an error
// rather than sitting as "playing". A station at its own pace passes.
TEST_F(StreamPlayerTest, AStationTooSlowToHearEndsWithAnError) {
  player_->minBytesPerSecond = 1024;
  player_->slowWindowSeconds = 1;
  std::vector<std::vector<std::uint8_t>> drops;
  for (size_t at = 0; at + 100 <= mp3_.size(); at += 100)
    drops.emplace_back(mp3_.begin() + static_cast<std::ptrdiff_t>(at),
                       mp3_.begin() + static_cast<std::ptrdiff_t>(at + 100));
  server_.Route("/trickle", {200, "audio/mpeg", drops, true, 200});  // 500 B/s

  player_->Play(Station("Trickle", "/trickle"));
  ASSERT_TRUE(RunUntil([&] { return !player_->isPlayback(); }, 10));
  ASSERT_EQ(log_->errors.size(), 1u);
  EXPECT_NE(log_->errors[0].find("too slow"), std::string::npos) << log_->errors[0];
  EXPECT_EQ(log_->events.back(), "playback end");
  EXPECT_FALSE(player_->isAudioPlaying());
  ASSERT_TRUE(RunUntil([&] { return server_.openConnections() == 0; }));

  log_->errors.clear();
  player_->Play(Station("Loopback FM", "/mp3"));
  ASSERT_TRUE(RunUntil([&] { return player_->isAudioPlaying(); }));
  Listen(2.5);
  EXPECT_TRUE(player_->isPlayback());
  EXPECT_TRUE(log_->errors.empty()) << log_->errors.front();
  player_->Stop();
}

TEST_F(StreamPlayerTest, PlayingAnotherStationEndsTheFirstOne) {
  player_->Play(Station("One", "/mp3"));
  ASSERT_TRUE(RunUntil([&] { return player_->isAudioPlaying(); }));
  log_->events.clear();
  player_->Play(Station("Two", "/mp3"));
  EXPECT_EQ(log_->events, (std::vector<std::string>{"audio end", "playback end"}));
  ASSERT_TRUE(RunUntil([&] { return player_->isAudioPlaying(); }));
  EXPECT_EQ(log_->startedStation, "Two");
  ASSERT_TRUE(RunUntil([&] { return server_.openConnections() == 1; }));
}

TEST_F(StreamPlayerTest, PlayWithoutStationsIsAnErrorAndStationIndexWraps) {
  player_->Play();
  ASSERT_EQ(log_->errors.size(), 1u);
  EXPECT_FALSE(player_->isPlayback());

  player_->stations = {Station("A", "/mp3"), Station("B", "/mp3")};
  player_->stationIndex = 3;
  player_->Play();
  EXPECT_EQ(player_->stationIndex, 1);
  EXPECT_EQ(player_->station().name, "B");
  player_->Stop();
}

TEST_F(StreamPlayerTest, DestroyingThePlayerMidStreamHangsUp) {
  player_->Play(Station("Bye", "/mp3"));
  ASSERT_TRUE(RunUntil([&] { return player_->isAudioPlaying(); }));
  DestroyImmediate(player_->gameObject());
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server_.openConnections() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(server_.openConnections(), 0);
}

TEST(StreamPlayerReachability, FollowsTheDeviceAndProbesHosts) {
  Engine::Reset();
  SceneManager::CreateEmptyScene("Test");
  AudioEngineOptions o;
  o.backend = AudioBackend::Null;
  AudioEngine engine(o);
  auto* p = GameObject::Create("R")->AddComponent<StreamPlayer>(engine);
  Application::hooks().reachability = [] { return NetworkReachability::NotReachable; };
  EXPECT_FALSE(p->isInternetReachable());
  Application::hooks().reachability = [] { return NetworkReachability::ReachableViaCarrier; };
  EXPECT_TRUE(p->isInternetReachable());
  Application::hooks().reachability = nullptr;

  StreamTestServer server;
  EXPECT_TRUE(StreamPlayer::CanConnect(server.Url("/anything")));
  EXPECT_EQ(server.requests(), 0) << "a probe only connects";
  EXPECT_FALSE(StreamPlayer::CanConnect(
      "http://127.0.0.1:" + std::to_string(StreamTestServer::ClosedPort()) + "/"));
  Engine::Reset();
}

TEST(StreamPlayerFormat, BytesReadAsUnits) {
  Format::SetLocale(NumberLocale::Invariant());
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {10 * 1024 * 1024 + 300 * 1024, "10.3 MB"},
      {3ull * 1024 * 1024 * 1024, "3.0 GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(StreamPlayer::FormatBytes(bytes), text);
  Format::SetLocale(NumberLocale::FromCode("tr_TR.UTF-8"));
  EXPECT_EQ(StreamPlayer::FormatBytes(1536), "1,5 KB");
  Format::SetLocale(NumberLocale::Invariant());
}

TEST(RadioStationList, KeepsNamedWebStationsOnly) {
  LogCapture log;
  auto list = RadioStation::ListFromJson(R"([
    {"name": "Anatolia Jazz", "url": "https://jazz.example.invalid/live.mp3"},
    {"name": "No address"},
    {"name": "Local file", "url": "file:///etc/passwd"},
    {"name": 5, "url": "http://x.example.invalid/"},
    "not an object",
    {"name": "Bosphorus Pop", "url": "http://pop.example.invalid/stream.ogg"}
  ])");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Anatolia Jazz");
  EXPECT_EQ(list[1].url, "http://pop.example.invalid/stream.ogg");
  EXPECT_TRUE(log.Contains("skipping a station"));

  EXPECT_TRUE(RadioStation::ListFromJson("{oops").empty());
  EXPECT_TRUE(log.Contains("not a JSON array"));
}

}  // namespace
}  // namespace orv::radiotest
