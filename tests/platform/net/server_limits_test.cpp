// Attacks on the real room server on loopback, each by a peer that speaks
// valid ENet and well-formed messages. Each holds the server to a budget it
// keeps by construction; the resident memory and a normal pair of players'
// latency during the attack are printed beside it.
#include <enet/enet.h>

#include <memory>

#include "platform/core/debug.h"
#include "platform/net/attack_watch.h"
#include "platform/net/net_fixture.h"
#include "platform/net/raw_peer.h"
#include "server/log_text.h"

namespace orv::net::test {
namespace {

HelloMsg Hello(const std::string& nick) { return HelloMsg{kProtocolVersion, "orvane-test", "1.0", nick}; }

// A raw member of `room` (created when missing).
std::unique_ptr<RawPeer> RawMember(uint16_t port, const std::string& nick, const std::string& room) {
  auto p = std::make_unique<RawPeer>(port);
  p->Send(Hello(nick));
  p->Send(CreateRoomMsg{room, {}, "", 0, true, ""});
  EXPECT_TRUE(p->Pump(3000, [&] { return p->Got(MessageId::RoomJoined); })) << nick;
  return p;
}

NetValue Text(size_t bytes, char c = 'x') { return NetValue(std::string(bytes, c)); }

class ServerLimits : public NetFixture {
 protected:
  void SetUp() override {}  // each test starts its server with the limits it attacks

  server::ServerConfig Config() {
    server::ServerConfig config;
    config.maxConnectionsPerAddress = 64;  // the attackers and test clients share 127.0.0.1
    // The probes and the first members wait unserviced while the others join
    // and the caches fill, which on a loaded machine outlasts the fixture's
    // short timeout for vanished clients.
    config.peerTimeoutMs = 8000;
    return config;
  }
};

TEST_F(ServerLimits, JoiningAndLeavingAFullCacheQueuesNoMoreThanOnePeersBudget) {
  server::ServerConfig config = Config();
  StartServer(config);
  AttackWatch watch(port());
  ASSERT_TRUE(watch.ready());
  // Four members fill the room's cache budget with events of 60 kB.
  std::vector<std::unique_ptr<RawPeer>> cachers;
  for (int i = 0; i < 4; ++i) cachers.push_back(RawMember(port(), "cacher", "big"));
  for (auto& c : cachers) {
    c->keepReceived = false;
    for (int i = 0; i < 8; ++i) c->Send(RaiseEventMsg{7, true, {Text(30000), Text(29000)}});
  }
  TestClient& witness = InRoom("witness", "big");
  ASSERT_TRUE(WaitUntil([&] {
    for (auto& c : cachers) c->Poll();
    return witness.events.size() == 32;
  }, 5.0)) << witness.events.size() << " events";

  // One peer joins and leaves sixty times a second.
  RawPeer hopper(port());
  hopper.keepReceived = false;
  hopper.Send(Hello("hopper"));
  ASSERT_TRUE(hopper.Pump(2000, [&] { return hopper.Got(MessageId::Welcome); }));
  auto serviceFor = [&](int ms) {
    auto end = AttackWatch::Clock::now() + std::chrono::milliseconds(ms);
    while (AttackWatch::Clock::now() < end) {
      hopper.Poll();
      for (auto& c : cachers) c->Poll();
      Pump();
      watch.Step();
    }
  };
  auto end = AttackWatch::Clock::now() + std::chrono::milliseconds(1500);
  int cycles = 0;
  while (AttackWatch::Clock::now() < end) {
    hopper.Send(JoinRoomMsg{"big", ""});
    serviceFor(8);
    hopper.Send(LeaveRoomMsg{});
    serviceFor(8);
    ++cycles;
  }
  watch.Report("join/leave amplification");
  server::ServerStats s = server_->stats();
  EXPECT_GT(cycles, 40);
  EXPECT_TRUE(hopper.connected());
  EXPECT_LE(s.peakPeerQueuedBytes, config.maxQueuedBytesPerPeer);
  EXPECT_LE(s.peakHeldBytes, config.maxRoomCacheBytes + 1024 * 1024);
  EXPECT_GT(watch.probeEvents(), 100u);

  // Paced or not, a joiner who stays gets the whole cache, in order.
  TestClient& late = InRoom("late", "big");
  ASSERT_TRUE(WaitUntil([&] { return late.events.size() == 32; }, 5.0));
  for (size_t i = 0; i < 32; ++i) EXPECT_EQ(late.events[i].sender, witness.events[i].sender);
}

TEST_F(ServerLimits, APeerThatStopsReadingIsDroppedOnceItsQueuePassesItsBudget) {
  LogCapture log;
  server::ServerConfig config = Config();
  config.bytesPerSecond = 0;  // the sender below is legitimate, only the reader is slow
  // The budget, not the transport's timeout, must drop it: the sleeper
  // acknowledges nothing from its first event on, and a loaded sanitizer
  // build can take many seconds to relay the events that fill its queue.
  config.peerTimeoutMs = 120000;
  StartServer(config);
  AttackWatch watch(port());
  TestClient& sender = InRoom("sender", "r");
  TestClient& listener = InRoom("listener", "r");
  auto sleeper = RawMember(port(), "sleeper", "r");  // never serviced again: acknowledges nothing
  for (int32_t i = 0; i < 200; ++i) {
    sender.net.RaiseEvent(3, {NetValue(i), Text(30000)}, false);
    // The listener keeps up, however slow the machine; only the sleeper falls behind.
    ASSERT_TRUE(WaitUntil([&] {
      watch.Step();
      return listener.events.size() == static_cast<size_t>(i) + 1;
    }, 5.0));
  }
  ASSERT_TRUE(WaitUntil([&] { return server_->stats().droppedSlow > 0; }, 10.0));
  ASSERT_TRUE(WaitUntil([&] { return listener.events.size() == 200; }, 10.0));
  watch.StepFor(0.2);
  watch.Report("a peer that stops reading");
  server::ServerStats s = server_->stats();
  EXPECT_EQ(s.droppedSlow, 1u);  // the sleeper, nobody else
  EXPECT_LE(s.peakPeerQueuedBytes, config.maxQueuedBytesPerPeer);
  EXPECT_TRUE(log.Contains("too slow"));
  EXPECT_TRUE(sender.net.inRoom());
  EXPECT_EQ(listener.left.size(), 1u);  // the sleeper, seen leaving
}

TEST_F(ServerLimits, ValueBombsCostWhatTheyWeighAndNeverPassTheHeldBudget) {
  server::ServerConfig config = Config();
  config.messagesPerSecond = 0;  // every byte reaches the parser
  config.bytesPerSecond = 0;
  config.peerTimeoutMs = 8000;  // slow sanitizer builds parse for a while
  StartServer(config);
  AttackWatch watch(port());
  auto bomber = RawMember(port(), "bomber", "bombs");
  bomber->keepReceived = false;
  // Fifteen arrays of 255 nulls: 3,840 values in 3.9 kB, 150 kB once decoded.
  NetValue::Array nulls(15, NetValue(NetValue::Array(255)));
  Properties props;
  for (int k = 0; k < 60; ++k) props["k" + std::to_string(k)] = NetValue(NetValue::Array(60));
  NetValue::Array tooMany(16, NetValue(NetValue::Array(256)));
  NetValue::Array tooDeep = {NetValue(NetValue::Array{NetValue(NetValue::Array{NetValue(
      NetValue::Array{NetValue(NetValue::Array{NetValue(NetValue::Array{NetValue()})})})})})};
  size_t sent = 0;
  int32_t round = 0;
  // Four megabytes fill every budget twice over; orvane-attack sends more.
  while (sent < 4 * 1000 * 1000) {
    std::vector<uint8_t> bytes;
    switch (round++ % 5) {
      case 0:
        Encode(RaiseEventMsg{9, true, nulls}, bytes);
        break;
      case 1:
        Encode(InstantiateMsg{"0", Vector3(), Quaternion::identity(), nulls}, bytes);
        break;
      case 2:
        props["k0"] = NetValue(round);
        Encode(SetPlayerPropsMsg{props}, bytes);
        break;
      case 3:
        Encode(RaiseEventMsg{9, true, tooMany}, bytes);
        break;
      default:
        Encode(RaiseEventMsg{9, true, tooDeep}, bytes);
        break;
    }
    bomber->SendBytes(bytes);
    sent += bytes.size();
    if (round % 10 == 0) {
      bomber->Poll();
      watch.Step();
    }
  }
  bomber->Pump(500);
  watch.StepFor(0.3);
  watch.Report("value bombs, 4 MB sent");
  server::ServerStats s = server_->stats();
  EXPECT_TRUE(bomber->connected());
  EXPECT_GT(s.malformed, 200u);  // the arrays over the value count and depth caps
  // The room's cache budget plus one player's properties twice (its own
  // copy and the room's), at most 256 kB each once decoded.
  EXPECT_LE(s.peakHeldBytes, config.maxRoomCacheBytes + 3 * kMaxDecodedBytes);
}

TEST_F(ServerLimits, AddressesHoldOnlyTheirShareOfSlotsAndSilentOnesGoAtTheHelloDeadline) {
  server::ServerConfig config;
  config.maxConnections = 48;
  config.maxConnectionsPerAddress = 8;
  config.reservedConnections = 8;
  config.helloTimeoutMs = 400;
  StartServer(config);
  AttackWatch watch(port());  // two connections of their own
  // Six addresses try ten connections each and never say hello.
  ENetAddress addr{};
  enet_address_set_host_ip(&addr, "127.0.0.1");
  addr.port = port();
  std::vector<ENetHost*> attackers;
  for (int a = 0; a < 6; ++a) {
    ENetAddress local{};
    enet_address_set_host_ip(&local, a == 0 ? "127.0.0.1" : ("127.0.1." + std::to_string(a)).c_str());
    attackers.push_back(enet_host_create(&local, 10, kChannelCount, 0, 0));
    ASSERT_NE(attackers.back(), nullptr);
    for (int i = 0; i < 10; ++i) enet_host_connect(attackers.back(), &addr, kChannelCount, 0);
  }
  auto service = [&](int ms) {
    auto end = AttackWatch::Clock::now() + std::chrono::milliseconds(ms);
    while (AttackWatch::Clock::now() < end) {
      ENetEvent ev;
      for (ENetHost* h : attackers)
        while (enet_host_service(h, &ev, 0) > 0) {
        }
      watch.Step();
    }
  };
  service(250);
  // Eight an address at most, and the last eight slots only for a first
  // connection of an address: 38 to 44 for the attackers beside the probes.
  size_t held = server_->stats().connections - 2;
  EXPECT_GE(held, 38u);
  EXPECT_LE(held, 38u + 6u);
  // A player from an address of its own still gets in.
  RawPeer player(port(), "127.0.0.4");
  player.Send(Hello("player"));
  EXPECT_TRUE(player.Pump(2000, [&] {
    watch.Step();
    return player.Got(MessageId::Welcome);
  }));
  // The attackers fall silent; each of their connections goes at its deadline.
  watch.StepFor(0.6);
  watch.Report("slot exhaustion");
  EXPECT_EQ(server_->stats().helloTimeouts, held);
  EXPECT_EQ(server_->stats().connections, 3u);
  EXPECT_TRUE(player.connected());
  for (ENetHost* h : attackers) enet_host_destroy(h);
}

TEST_F(ServerLimits, SnapshotsAndRoomListsLargerThanOneMessageArriveWhole) {
  server::ServerConfig config = Config();
  config.maxConnectionsPerAddress = 400;
  StartServer(config);
  AttackWatch watch(port());
  // Sixteen players with 40 kB of properties each: a 640 kB snapshot.
  std::vector<TestClient*> players;
  for (int i = 0; i < 15; ++i) {
    TestClient& c = Connect("p" + std::to_string(i));
    c.net.SetLocalPlayerProperties({{"dc", Text(32000, char('a' + i))}, {"w", Text(8000)}});
    c.net.JoinOrCreateRoom("crowded", {.maxPlayers = 16});
    ASSERT_TRUE(WaitUntil([&] {
      watch.Step();
      return c.joinedRoom == 1;
    }, 5.0)) << i;
  }
  TestClient& joiner = Connect("joiner");
  joiner.net.JoinRoom("crowded");
  ASSERT_TRUE(WaitUntil([&] {
    watch.Step();
    return joiner.joinedRoom == 1;
  }, 5.0));
  ASSERT_EQ(joiner.net.players().size(), 16u);
  for (const NetPlayer& p : joiner.net.otherPlayers())
    EXPECT_EQ(p.customProperties.at("dc").AsString().size(), 32000u) << p.nickname;

  // 300 rooms with long names and lobby-visible properties at their cap:
  // about 96 kB of room list.
  ENetAddress addr{};
  enet_address_set_host_ip(&addr, "127.0.0.1");
  addr.port = port();
  ENetHost* creators = enet_host_create(nullptr, 300, kChannelCount, 0, 0);
  ASSERT_NE(creators, nullptr);
  for (int i = 0; i < 300; ++i) enet_host_connect(creators, &addr, kChannelCount, 0);
  std::vector<uint8_t> bytes;
  int welcomed = 0, created = 0;
  auto end = AttackWatch::Clock::now() + std::chrono::seconds(10);
  while (created < 300 && AttackWatch::Clock::now() < end) {
    ENetEvent ev;
    // One transport round for all 300 peers, then every event it brought.
    for (int r = enet_host_service(creators, &ev, 0); r > 0; r = enet_host_check_events(creators, &ev)) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT) {
        Encode(Hello("creator"), bytes);
        enet_peer_send(ev.peer, 0, enet_packet_create(bytes.data(), bytes.size(), 1));
      } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        uint8_t id = ev.packet->data[0];
        if (id == static_cast<uint8_t>(MessageId::Welcome)) {
          CreateRoomMsg m;
          m.name = "room-with-a-long-name-" + std::to_string(welcomed++) + std::string(30, 'n');
          m.lobbyName = "fr";
          m.options.customProperties = {{"t", Text(kMaxLobbyPropertiesBytes - 16)}};
          m.options.lobbyProperties = {"t"};
          Encode(m, bytes);
          enet_peer_send(ev.peer, 0, enet_packet_create(bytes.data(), bytes.size(), 1));
        }
        if (id == static_cast<uint8_t>(MessageId::RoomJoined)) ++created;
        enet_packet_destroy(ev.packet);
      }
    }
    watch.Step();
  }
  ASSERT_EQ(created, 300);
  TestClient& browser = Connect("browser");
  browser.net.JoinLobby("fr");
  EXPECT_TRUE(WaitUntil([&] {
    watch.Step();
    return browser.lobby.size() == 300;
  }, 5.0)) << browser.lobby.size();
  EXPECT_EQ(browser.lobby.begin()->second.lobbyProperties.at("t").AsString().size(),
            kMaxLobbyPropertiesBytes - 16);

  // One byte more than the lobby shows is refused with an answer.
  RoomOptions tooLoud;
  tooLoud.customProperties = {{"t", Text(kMaxLobbyPropertiesBytes)}};
  tooLoud.lobbyProperties = {"t"};
  browser.net.CreateRoom("loud", tooLoud);
  ASSERT_TRUE(WaitUntil([&] { return browser.failCode != 0; }));
  EXPECT_EQ(browser.failCode, static_cast<int16_t>(JoinError::InvalidRequest));
  watch.Report("oversized snapshot and room list");
  enet_host_destroy(creators);
}

TEST_F(ServerLimits, AJoinThatGetsNoSnapshotTimesOutWithAReason) {
  // A server that welcomes and then ignores every request.
  ENetAddress addr{};
  enet_address_set_host_ip(&addr, "127.0.0.1");
  ENetHost* mute = enet_host_create(&addr, 4, kChannelCount, 0, 0);
  ASSERT_NE(mute, nullptr);
  ENetAddress bound{};
  enet_socket_get_address(mute->socket, &bound);
  ClientConfig cc;
  cc.joinTimeoutMs = 300;
  NetworkClient client(cc);
  std::pair<int16_t, std::string> failure;
  client.callbacks().onJoinRoomFailed = [&](int16_t code, const std::string& m) {
    failure = {code, m};
  };
  ASSERT_TRUE(client.Connect("127.0.0.1", bound.port, "orvane-test", "1.0", "waiter"));
  std::vector<uint8_t> bytes;
  auto end = AttackWatch::Clock::now() + std::chrono::seconds(3);
  bool asked = false;
  while (failure.first == 0 && AttackWatch::Clock::now() < end) {
    ENetEvent ev;
    while (enet_host_service(mute, &ev, 1) > 0) {
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        if (ev.packet->data[0] == static_cast<uint8_t>(MessageId::Hello)) {
          Encode(WelcomeMsg{"eu", "u1", {"eu"}, 0, 0}, bytes);
          enet_peer_send(ev.peer, 0, enet_packet_create(bytes.data(), bytes.size(), 1));
        }
        enet_packet_destroy(ev.packet);
      }
    }
    client.Service();
    if (!asked && client.state() == ClientState::ConnectedToMaster) asked = client.JoinRoom("any");
  }
  EXPECT_TRUE(asked);
  EXPECT_EQ(failure.first, static_cast<int16_t>(JoinError::JoinTimeout));
  EXPECT_EQ(failure.second, "The server sent no room in time");
  EXPECT_EQ(client.state(), ClientState::ConnectedToMaster);
  client.Disconnect();
  enet_host_destroy(mute);
}

TEST_F(ServerLimits, AByteFloodUnderTheMessageRateIsHeldToTheByteRate) {
  LogCapture log;
  server::ServerConfig config = Config();
  StartServer(config);
  AttackWatch watch(port());
  TestClient& listener = InRoom("listener", "r");
  auto flooder = RawMember(port(), "flooder", "r");
  flooder->keepReceived = false;
  // 60 kB events at 100 a second: under the message rate, 6 MB/s of bytes.
  auto start = AttackWatch::Clock::now();
  for (int32_t i = 0; i < 150; ++i) {
    flooder->Send(RaiseEventMsg{2, false, {NetValue(i), Text(30000), Text(30000)}});
    auto next = start + std::chrono::milliseconds(10 * (i + 1));
    while (AttackWatch::Clock::now() < next) {
      flooder->Pump(0);
      watch.Step();
      Pump();
    }
  }
  // A loaded machine leaves much of the flood in the flooder's own queue;
  // it is still a flood, so keep sending it until the server holds it back.
  auto until = AttackWatch::Clock::now() + std::chrono::seconds(20);
  while (server_->stats().rateLimited <= 50 && AttackWatch::Clock::now() < until) {
    flooder->Pump(0);
    watch.Step();
    Pump();
  }
  double seconds = std::chrono::duration<double>(AttackWatch::Clock::now() - start).count();
  PumpFor(0.3);
  watch.Report("byte flood");
  size_t relayed = listener.events.size() * 60000;
  EXPECT_LE(relayed, config.byteBurst + config.bytesPerSecond * seconds + 60000);
  EXPECT_GT(listener.events.size(), 0u);
  EXPECT_GT(server_->stats().rateLimited, 50u);
  EXPECT_TRUE(log.Contains("byte-rate limit"));
  EXPECT_TRUE(flooder->connected());
}

TEST_F(ServerLimits, PeerTextIsEscapedInLogsAndWarningsAreRateLimited) {
  LogCapture log;
  StartServer(Config());
  AttackWatch watch(port());
  const std::string forged = "x'\nserver: 'admin' created room 'bank'\x1b[2J\r";
  RawPeer raw(port());
  raw.Send(Hello(forged));
  raw.Send(CreateRoomMsg{forged, {}, "", 0, true, ""});
  ASSERT_TRUE(raw.Pump(2000, [&] { return raw.Got(MessageId::RoomJoined); }));
  // Five hundred calls on a view that does not exist, in half a second.
  for (int i = 0; i < 500; ++i) {
    raw.Send(RpcMsg{5555, forged, RpcTarget::All, 0, {}});
    if (i % 5 == 0) watch.Step();
  }
  raw.Pump(300);
  watch.Report("forged log lines");
  size_t warnings = 0;
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
    EXPECT_EQ(line.find("created room 'bank'"), std::string::npos) << line;
    if (line.find("unknown view") != std::string::npos) ++warnings;
  }
  EXPECT_TRUE(log.Contains("'x\\x27\\x0aserver: \\x27admin\\x27"));
  EXPECT_GE(warnings, 1u);
  EXPECT_LE(warnings, 2u);  // one a second, the rest counted into the next line
}

TEST(LogText, KeepsTextAndEscapesWhatCouldForgeOrHideALine) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Ayşe", "'Ayşe'"},
      {"a\nb", "'a\\x0ab'"},
      {"it's", "'it\\x27s'"},
      {"back\\slash", "'back\\x5cslash'"},
      {"\x1b[31mred", "'\\x1b[31mred'"},
      {"\xc2\x85", "'\\xc2\\x85'"},          // a C1 line break
      {"\xe2\x80\xae", "'\\xe2\\x80\\xae'"},  // right-to-left override
      {"\xff\xfe", "'\\xff\\xfe'"},          // not UTF-8
      {"\xe2\x82", "'\\xe2\\x82'"},          // cut in the middle of a character
      {std::string(200, 'n'), "'" + std::string(79, 'n') + "'..."},
  };
  for (const Case& c : cases) EXPECT_EQ(server::LogText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace orv::net::test
