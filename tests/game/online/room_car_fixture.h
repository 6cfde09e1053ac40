#pragma once
// A room on a real server on loopback with real car physics: this engine's
// player (its own client and networked-object layer) and a bare client
// standing in for a player on another machine, who owns a car and writes
// its stream by hand. Frames run at 60 per second, paced to the wall clock
// so the engine's clock and the network's agree.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/templates.h"
#include "platform/net/network_client.h"
#include "platform/netobj/network_objects.h"
#include "server/room_server.h"
#include "support/physics_scene_fixture.h"
#include "vehicle/car_settings.h"
#include "vehicle/car_template.h"

namespace orv::gametest {

inline constexpr const char* kRoomApp = "orvane-room-test";

// A player elsewhere: a bare client of the same server.
struct RemotePlayer {
  net::NetworkClient net;
  bool connected = false, inRoom = false;
  std::function<void(int32_t, net::NetStream&)> write;  // the stream of its own views
  std::function<void(int32_t, net::NetStream&)> read;   // streams of others' views
  std::vector<net::NetViewSpawn> spawned;
  std::vector<std::pair<std::string, int32_t>> rpcs;             // method, sender
  std::vector<std::pair<uint8_t, net::NetValue::Array>> events;  // code, payload
  RemotePlayer() {
    auto& cb = net.callbacks();
    cb.onConnectedToMaster = [this] { connected = true; };
    cb.onJoinedRoom = [this] { inRoom = true; };
    cb.onStreamWrite = [this](int32_t v, net::NetStream& w) {
      if (write) write(v, w);
    };
    cb.onStreamRead = [this](int32_t v, net::NetStream& r) {
      if (read) read(v, r);
    };
    cb.onInstantiate = [this](const net::NetViewSpawn& s) { spawned.push_back(s); };
    cb.onRpc = [this](int32_t, const std::string& m, int32_t sender, const net::NetValue::Array&) {
      rpcs.emplace_back(m, sender);
    };
    cb.onEvent = [this](uint8_t code, const net::NetValue::Array& payload, int32_t) {
      events.emplace_back(code, payload);
    };
  }
};

class RoomCarTest : public testing::PhysicsSceneTest {
 protected:
  static constexpr const char* kRoom = "track";

  void SetUp() override {
    PhysicsSceneTest::SetUp();
    CarSettings::instance() = {};
    Ground();
    server::ServerConfig cfg;
    cfg.port = 0;
    cfg.bindAddress = "127.0.0.1";
    cfg.lobbyUpdateMs = 20;
    cfg.maxConnectionsPerAddress = 32;
    server_ = std::make_unique<server::RoomServer>();
    ASSERT_TRUE(server_->StartInBackground(cfg));
    client_ = std::make_unique<net::NetworkClient>();
    layer_ = std::make_unique<NetworkObjects>(*client_, true);
  }
  void TearDown() override {
    Engine::Reset();  // components let go of the layer before it goes
    layer_.reset();
    client_.reset();
    remotes_.clear();
    server_.reset();
    CarSettings::instance() = {};
    PhysicsSceneTest::TearDown();
  }

  // Registers the car template the room's players spawn; `dress` adds the
  // components under test. Views bind to this engine's layer.
  void RegisterCar(const std::string& name, std::function<void(GameObject*)> dress) {
    Template::Register(name, [this, dress](GameObject* parent) {
      GameObject* car = BuildPlayerCar(parent);
      car->AddComponent<NetworkView>()->BindTo(layer_.get());
      dress(car);
      return car;
    });
  }

  // One frame of the engine (which pumps this player's client) and of every
  // remote player, paced to real time.
  void Frame() {
    for (auto& r : remotes_) r->net.Service();
    Engine::RunFrame(kDt);
    ++frames_;
    auto due = start_ + std::chrono::duration<double>(frames_ * kDt);
    std::this_thread::sleep_until(due);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      Frame();
      if (done()) return true;
    }
    return done();
  }
  void RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  // This engine's player joins the room; port 0 is the server's own.
  void Join(uint16_t viaPort = 0) {
    start_ = std::chrono::steady_clock::now();
    frames_ = 0;
    bool connected = false;
    client_->callbacks().onConnectedToMaster = [&] { connected = true; };
    ASSERT_TRUE(client_->Connect("127.0.0.1", viaPort ? viaPort : server_->port(), kRoomApp, "1.0",
                                 "Local"));
    ASSERT_TRUE(RunUntil([&] { return connected; }));
    client_->callbacks().onConnectedToMaster = nullptr;
    ASSERT_TRUE(client_->JoinOrCreateRoom(kRoom, {}));
    ASSERT_TRUE(RunUntil([&] { return client_->inRoom(); }));
  }
  RemotePlayer& JoinRemote(const std::string& nickname, uint16_t viaPort = 0) {
    RemotePlayer& r = *remotes_.emplace_back(std::make_unique<RemotePlayer>());
    EXPECT_TRUE(
        r.net.Connect("127.0.0.1", viaPort ? viaPort : server_->port(), kRoomApp, "1.0", nickname));
    EXPECT_TRUE(RunUntil([&] { return r.connected; })) << nickname << " could not connect";
    EXPECT_TRUE(r.net.JoinOrCreateRoom(kRoom, {}));
    EXPECT_TRUE(RunUntil([&] { return r.inRoom; })) << nickname << " did not join";
    return r;
  }
  // The copy built here of a remote player's view.
  GameObject* CopyOf(int32_t viewId) {
    GameObject* go = nullptr;
    RunUntil([&] {
      NetworkView* v = layer_->Find(viewId);
      go = v ? v->gameObject() : nullptr;
      return go != nullptr;
    });
    return go;
  }

  std::unique_ptr<server::RoomServer> server_;
  std::unique_ptr<net::NetworkClient> client_;
  std::unique_ptr<NetworkObjects> layer_;
  std::vector<std::unique_ptr<RemotePlayer>> remotes_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int64_t frames_ = 0;
};

}  // namespace orv::gametest
