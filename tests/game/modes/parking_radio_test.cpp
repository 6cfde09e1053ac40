// The radio in the real parking scene: its overlay is built with the scene,
// shown while the car is driven, reached by its on-screen button, and plays
// a station (served on loopback) there.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "game/modes/parking_fixture.h"
#include "modes/car_crash.h"
#include "platform/core/ops.h"
#include "platform/radio/stream_player.h"
#include "platform/radio/stream_test_server.h"
#include "platform/sound/audio_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "settings/radio_system.h"

namespace orv::gametest {
namespace {

class ParkingRadio : public ParkingTest {
 protected:
  void SetUp() override {
    ParkingTest::SetUp();
    AudioSystem::Shutdown();
    AudioEngineOptions o;
    o.backend = AudioBackend::Null;
    AudioSystem::Install(o);
    Application::hooks().reachability = nullptr;
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/platform/radio/fixtures/tone_441.mp3",
                     std::ios::binary);
    std::vector<std::uint8_t> mp3{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    ASSERT_FALSE(mp3.empty());
    server.Route("/live.mp3", {200, "audio/mpeg", {mp3}, true});
  }
  void TearDown() override {
    ParkingTest::TearDown();
    AudioSystem::Shutdown();
  }
  // Frames until `done` holds; the server and the decoder are real threads.
  template <class Pred>
  bool RunUntilReal(Pred done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  static const nlohmann::json* Entry(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }

  radiotest::StreamTestServer server;
};

TEST_F(ParkingRadio, TheOverlayIsInTheSceneAndItsButtonPlaysAStation) {
  EnterLevel(1);
  Frames(1);
  RadioSystem* radio = RadioSystem::instance.get();
  ASSERT_NE(radio, nullptr) << "the parking scene built no radio";
  ASSERT_TRUE(radio->player);
  EXPECT_FALSE(radio->player->stations.empty()) << "the shipped station list did not load";

  nlohmann::json dump = Automation::Dump();
  const nlohmann::json* button = Entry(dump, "Radio/RadioCanvas/RadioButton");
  ASSERT_NE(button, nullptr) << "the radio overlay is missing from the dump";
  EXPECT_TRUE((*button)["active"].get<bool>()) << "the overlay is hidden while driving";

  radio->player->stations = {{"Loopback FM", server.Url("/live.mp3")}};
  Play({{{"at", 0}, {"click", "Radio/RadioCanvas/RadioButton"}},
        {{"at", 0.2}, {"click", "Radio/RadioCanvas/RadioPop/Play"}}});
  ASSERT_TRUE(RunUntilReal([&] { return radio->player->isAudioPlaying(); }))
      << radio->textError->text;
  EXPECT_EQ(radio->textRadioStation->text, "Loopback FM");
  EXPECT_EQ(radio->radioImg->color, Color(0, 1, 0, 1));

  dump = Automation::Dump();
  const nlohmann::json* station = Entry(dump, "Radio/RadioCanvas/RadioPop/Station");
  ASSERT_NE(station, nullptr);
  EXPECT_EQ((*station)["text"], "Loopback FM");
  EXPECT_TRUE((*Entry(dump, "Radio/RadioCanvas/RadioPop/Stop"))["active"].get<bool>());

  // A crash hides the overlay; leaving for the menu ends the radio and its stream.
  CarCrash::OnCarCrash.Raise();
  Frames(2);
  EXPECT_FALSE(radio->radioCanvas->activeSelf());
  Ops::Call("Mode.MainMenu");
  ASSERT_TRUE(RunUntilReal([&] { return !RadioSystem::instance; }));
  ASSERT_TRUE(RunUntilReal([&] { return server.openConnections() == 0; }));
}

}  // namespace
}  // namespace orv::gametest
