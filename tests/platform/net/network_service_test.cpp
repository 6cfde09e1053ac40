// The game's connection as the frame loop drives it: with no address it
// starts its own server on loopback; callbacks arrive from RunFrame.
#include "platform/net/network_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "server/room_server.h"

namespace orv {
namespace {

bool FramesUntil(const std::function<bool()>& done, double seconds = 5) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    Engine::RunFrame(1.0 / 60.0);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(NetworkService, WithoutAnAddressItStartsALocalServerAndConnectsThroughTheFrameLoop) {
  Engine::Reset();
  SceneManager::CreateEmptyScene("Net");
  ASSERT_TRUE(NetworkService::SetServerAddress(""));
  NetworkService& net = NetworkService::Get();
  bool connected = false;
  net.client().callbacks().onConnectedToMaster = [&] { connected = true; };
  ASSERT_TRUE(net.Connect("Ayşe"));
  EXPECT_NE(net.embeddedPort(), 0);
  EXPECT_TRUE(FramesUntil([&] { return connected; }));
  EXPECT_EQ(net.client().nickname(), "Ayşe");
  NetworkService::Shutdown();
  Engine::Reset();
}

TEST(NetworkService, ConnectsToAGivenServerAndRejectsBadAddresses) {
  EXPECT_FALSE(NetworkService::SetServerAddress("nohost"));
  EXPECT_FALSE(NetworkService::SetServerAddress("host:0"));
  EXPECT_FALSE(NetworkService::SetServerAddress("host:99999"));
  server::RoomServer server;
  server::ServerConfig cfg;
  cfg.port = 0;
  cfg.bindAddress = "127.0.0.1";
  ASSERT_TRUE(server.StartInBackground(cfg));
  ASSERT_TRUE(NetworkService::SetServerAddress("127.0.0.1:" + std::to_string(server.port())));
  Engine::Reset();
  SceneManager::CreateEmptyScene("Net");
  NetworkService& net = NetworkService::Get();
  bool connected = false;
  net.client().callbacks().onConnectedToMaster = [&] { connected = true; };
  ASSERT_TRUE(net.Connect("Deniz"));
  EXPECT_EQ(net.embeddedPort(), 0);
  EXPECT_TRUE(FramesUntil([&] { return connected; }));
  NetworkService::Shutdown();
  NetworkService::SetServerAddress("");
  server.StopBackground();
  Engine::Reset();
}

}  // namespace
}  // namespace orv
