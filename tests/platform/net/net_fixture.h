#pragma once
// A real room server on a free loopback port, on a thread of its own, and
// real clients pumped from the test thread with a bounded wait.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/network_client.h"
#include "server/room_server.h"

namespace orv::net::test {

struct EventSeen {
  uint8_t code;
  NetValue::Array payload;
  int32_t sender;
};

struct RpcSeen {
  int32_t viewId;
  std::string method;
  int32_t sender;
  NetValue::Array args;
};

// One client and everything its callbacks reported.
struct TestClient {
  explicit TestClient(ClientConfig config = {}) : net(config) {
    NetworkCallbacks& cb = net.callbacks();
    cb.onConnectedToMaster = [this] { connected = true; };
    cb.onDisconnected = [this](DisconnectCause cause) { disconnectCause = cause; };
    cb.onCustomAuthenticationFailed = [this](const std::string& m) { authFailure = m; };
    cb.onRegionListReceived = [this](const std::vector<std::string>& r) { regions = r; };
    cb.onJoinedLobby = [this] { joinedLobby = true; };
    cb.onRoomListUpdate = [this](const std::vector<RoomInfo>& changed) {
      ++roomListUpdates;
      for (const RoomInfo& r : changed) {
        if (r.removedFromList)
          lobby.erase(r.name);
        else
          lobby[r.name] = r;
      }
    };
    cb.onJoinedRoom = [this] { ++joinedRoom; };
    cb.onJoinRoomFailed = [this](int16_t code, const std::string& m) {
      failCode = code;
      failMessage = m;
    };
    cb.onLeftRoom = [this] { ++leftRoom; };
    cb.onPlayerEntered = [this](const NetPlayer& p) { entered.push_back(p.actorNumber); };
    cb.onPlayerLeft = [this](const NetPlayer& p) { left.push_back(p.actorNumber); };
    cb.onMasterClientSwitched = [this](const NetPlayer& p) { newMaster = p.actorNumber; };
    cb.onInstantiate = [this](const NetViewSpawn& v) { spawned.push_back(v); };
    cb.onDestroyView = [this](int32_t id) { destroyed.push_back(id); };
    cb.onRpc = [this](int32_t view, const std::string& method, int32_t sender,
                      const NetValue::Array& args) {
      rpcs.push_back({view, method, sender, args});
    };
    cb.onEvent = [this](uint8_t code, const NetValue::Array& payload, int32_t sender) {
      events.push_back({code, payload, sender});
    };
    cb.onLoadScene = [this](const std::string& scene) { loadedScenes.push_back(scene); };
  }

  NetworkClient net;
  bool connected = false, joinedLobby = false;
  int joinedRoom = 0, leftRoom = 0, roomListUpdates = 0;
  std::optional<DisconnectCause> disconnectCause;
  std::string authFailure, failMessage;
  int16_t failCode = 0;
  std::vector<std::string> regions, loadedScenes;
  std::map<std::string, RoomInfo> lobby;  // the room list with every delta applied
  std::vector<int32_t> entered, left, destroyed;
  int32_t newMaster = 0;
  std::vector<NetViewSpawn> spawned;
  std::vector<RpcSeen> rpcs;
  std::vector<EventSeen> events;
};

class NetFixture : public ::testing::Test {
 protected:
  static constexpr const char* kApp = "orvane-test";

  void SetUp() override {
    server::ServerConfig config;
    config.maxConnectionsPerAddress = 64;  // every test client comes from 127.0.0.1
    StartServer(config);
  }

  void StartServer(server::ServerConfig config) {
    config.port = 0;
    config.bindAddress = "127.0.0.1";
    // A short timeout keeps vanished-client tests quick, unless a test chose its own.
    if (config.peerTimeoutMs == server::ServerConfig{}.peerTimeoutMs) config.peerTimeoutMs = 1000;
    config.lobbyUpdateMs = 20;
    server_ = std::make_unique<server::RoomServer>();
    ASSERT_TRUE(server_->StartInBackground(config));
  }

  void TearDown() override {
    clients_.clear();
    if (server_) server_->StopBackground();
  }

  uint16_t port() const { return server_->port(); }

  // Pumps every client until pred holds; false after `seconds`.
  bool WaitUntil(const std::function<bool()>& pred, double seconds = 3.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Pump();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Pump();
    return pred();
  }

  // Pumps for a while regardless, to show that something does NOT happen.
  void PumpFor(double seconds) {
    WaitUntil([] { return false; }, seconds);
  }

  void Pump() {
    for (auto& c : clients_)
      if (!c->paused) c->client.net.Service();
  }

  TestClient& Connect(const std::string& nick, const std::string& version = "1.0",
                      uint16_t toPort = 0, ClientConfig config = {}) {
    clients_.push_back(std::make_unique<Slot>(config));
    TestClient& c = clients_.back()->client;
    EXPECT_TRUE(c.net.Connect("127.0.0.1", toPort ? toPort : port(), kApp, version, nick));
    EXPECT_TRUE(WaitUntil([&] { return c.connected; })) << nick << " did not connect";
    return c;
  }

  // Connects and enters (creating when needed) the named room.
  TestClient& InRoom(const std::string& nick, const std::string& room,
                     const RoomOptions& options = {}, uint16_t toPort = 0,
                     ClientConfig config = {}) {
    TestClient& c = Connect(nick, "1.0", toPort, config);
    int before = c.joinedRoom;
    EXPECT_TRUE(c.net.JoinOrCreateRoom(room, options));
    EXPECT_TRUE(WaitUntil([&] { return c.joinedRoom > before; })) << nick << " did not join";
    return c;
  }

  // Stops pumping a client: to the server it has vanished.
  void Pause(TestClient& c) {
    for (auto& s : clients_)
      if (&s->client == &c) s->paused = true;
  }

  std::unique_ptr<server::RoomServer> server_;

 private:
  struct Slot {
    explicit Slot(ClientConfig config) : client(config) {}
    TestClient client;
    bool paused = false;
  };
  std::vector<std::unique_ptr<Slot>> clients_;
};

}  // namespace orv::net::test
