#pragma once
// The real menu scene with its lobby, connected to a real room server on
// loopback, and bare clients standing in for players on other machines.
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "game/garage/menu_fixture.h"
#include "online/multi_lock.h"
#include "online/multi_ui.h"
#include "online/room_listing.h"
#include "platform/net/network_client.h"
#include "platform/net/network_service.h"
#include "platform/netobj/network_objects.h"
#include "server/room_server.h"

namespace orv::gametest {

// A player elsewhere: a client of the same server pumped by the fixture.
struct Peer {
  net::NetworkClient net;
  bool connected = false, inLobby = false, inRoom = false;
  std::map<std::string, net::RoomInfo> rooms;
  Peer() {
    auto& cb = net.callbacks();
    cb.onConnectedToMaster = [this] { connected = true; };
    cb.onJoinedLobby = [this] { inLobby = true; };
    cb.onJoinedRoom = [this] { inRoom = true; };
    cb.onLeftRoom = [this] { inRoom = false; };
    cb.onRoomListUpdate = [this](const std::vector<net::RoomInfo>& changed) {
      for (const auto& r : changed) {
        if (r.removedFromList)
          rooms.erase(r.name);
        else
          rooms[r.name] = r;
      }
    };
  }
};

class LobbyTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    server::ServerConfig cfg;
    cfg.port = 0;
    cfg.bindAddress = "127.0.0.1";
    cfg.appId = NetworkSettings::AppId();
    cfg.lobbyUpdateMs = 20;
    cfg.maxConnectionsPerAddress = 32;  // every player of these tests comes from loopback
    server_ = std::make_unique<server::RoomServer>();
    ASSERT_TRUE(server_->StartInBackground(cfg));
    ASSERT_TRUE(NetworkService::SetServerAddress("127.0.0.1:" + std::to_string(server_->port())));
    NetworkService::SetReachableOverride(std::nullopt);
    MultiLock::isOpened = false;
  }
  void TearDown() override {
    peers_.clear();
    NetworkService::Shutdown();
    NetworkService::SetServerAddress("");
    NetworkService::SetReachableOverride(std::nullopt);
    server_.reset();
    MenuTest::TearDown();
  }

  // Frames (and the peers) until done() or `seconds` of real time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Frames(1);
      for (Peer& p : peers_) p.net.Service();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  Peer& ConnectPeer(const std::string& nickname) {
    Peer& p = peers_.emplace_back();
    EXPECT_TRUE(p.net.Connect("127.0.0.1", server_->port(), NetworkSettings::AppId(),
                              NetworkSettings::GameVersion(), nickname));
    EXPECT_TRUE(RunUntil([&] { return p.connected; })) << nickname << " could not connect";
    return p;
  }
  // A peer that has created (and sits in) a room.
  Peer& PeerInRoom(const std::string& nickname, const std::string& room,
                   net::RoomOptions options = {}) {
    Peer& p = ConnectPeer(nickname);
    // Rooms go to the lobby last joined.
    EXPECT_TRUE(p.net.JoinLobby(MultiUI::kLobbyName));
    EXPECT_TRUE(RunUntil([&] { return p.inLobby; }));
    EXPECT_TRUE(p.net.CreateRoom(room, options));
    EXPECT_TRUE(RunUntil([&] { return p.inRoom; })) << room << " was not created";
    return p;
  }
  static net::RoomOptions Locked(const std::string& password) {
    net::RoomOptions o;
    o.maxPlayers = MultiUI::kMaxPlayers;
    o.customProperties = {{net::kLockKey, net::NetValue(password)}};
    o.lobbyProperties = {net::kLockKey};
    return o;
  }

  // Opens the online panel (past the lock) and waits for the lobby.
  MultiUI& OpenLobby() {
    EnterMenu();
    menu()->OpenMulti();
    EXPECT_TRUE(RunUntil([] {
      return MultiUI::instance && NetworkObjects::Main().client().inLobby();
    })) << "the lobby was not reached";
    return *MultiUI::instance.get();
  }
  net::NetworkClient& client() { return NetworkObjects::Main().client(); }

  // The built list rows, by the room name they show.
  std::map<std::string, RoomListing*> Rows() {
    std::map<std::string, RoomListing*> out;
    for (auto& [name, entry] : MultiUI::instance->roomListEntries)
      if (GameObject* go = entry.get())
        if (auto* l = go->GetComponent<RoomListing>()) out[l->roomName] = l;
    return out;
  }
  bool WaitForRows(size_t n) {
    return RunUntil([&] { return MultiUI::instance && Rows().size() == n; });
  }

  std::unique_ptr<server::RoomServer> server_;
  std::list<Peer> peers_;
};

}  // namespace orv::gametest
