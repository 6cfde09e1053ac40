// Hostile input at the real server: random bytes, truncated and forged
// messages, floods. The server drops them with a log line and keeps serving.
#include <random>

#include "platform/core/debug.h"
#include "platform/net/net_fixture.h"
#include "platform/net/raw_peer.h"

namespace orv::net::test {
namespace {

class HostileInput : public NetFixture {
 protected:
  void SetUp() override {
    server::ServerConfig config;
    config.messagesPerSecond = 0;  // let every byte reach the parser
    StartServer(config);
  }

  // The server still welcomes players and relays between them.
  void ExpectServing() {
    TestClient& a = InRoom("after-a", "after");
    TestClient& b = InRoom("after-b", "after");
    a.net.RaiseEvent(1, {NetValue(int32_t{42})}, false);
    EXPECT_TRUE(WaitUntil([&] { return b.events.size() == 1; }));
  }

  static HelloMsg Hello() {
    HelloMsg h;
    h.appId = kApp;
    h.gameVersion = "1.0";
    h.nickname = "raw";
    return h;
  }
};

// One valid encoding of every message a client may send.
std::vector<std::vector<uint8_t>> EveryClientMessage() {
  std::vector<std::vector<uint8_t>> out;
  auto add = [&](const auto& m) {
    std::vector<uint8_t> b;
    Encode(m, b);
    out.push_back(b);
  };
  NetValue::Array args = {NetValue(int32_t{1}), NetValue("x"), NetValue(Vector3(1, 2, 3))};
  CreateRoomMsg create;
  create.name = "other";
  create.options.customProperties = {{"p", NetValue("pw")}};
  add(HelloMsg{kProtocolVersion, "a", "1.0", "n"});
  add(JoinLobbyMsg{"fr", 0});
  add(LeaveLobbyMsg{});
  add(create);
  add(JoinRoomMsg{"hostile", ""});
  add(SetPlayerPropsMsg{{{"cc", NetValue(int32_t{1})}}});
  add(SetSceneMsg{"Multi"});
  add(InstantiateMsg{"0", Vector3(), Quaternion::identity(), args});
  add(DestroyViewMsg{1001});
  add(RpcMsg{1, "Call", RpcTarget::All, 0, args});
  add(RaiseEventMsg{9, true, args});
  add(StreamMsg{1001, 1, {1, 0, 0, 128, 63}});
  return out;
}

TEST_F(HostileInput, RandomBytesAndTruncatedMessagesLeaveTheServerServing) {
  LogCapture log;
  RawPeer raw(port());
  ASSERT_TRUE(raw.connected());
  std::mt19937 rng(1234);
  auto randomPacket = [&](bool validId) {
    std::vector<uint8_t> bytes(rng() % 300);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    if (validId && !bytes.empty()) bytes[0] = static_cast<uint8_t>(1 + rng() % 13);
    return bytes;
  };
  // Before hello, then inside a room, where most handlers live.
  for (int i = 0; i < 200; ++i) raw.SendBytes(randomPacket(false), i % 2);
  raw.Send(Hello());
  raw.Send(CreateRoomMsg{"hostile", {}, "", 0, true, ""});
  ASSERT_TRUE(raw.Pump(2000, [&] { return raw.Got(MessageId::RoomJoined); }));
  for (const std::vector<uint8_t>& full : EveryClientMessage()) {
    for (size_t n = 0; n < full.size(); ++n)
      raw.SendBytes(std::vector<uint8_t>(full.begin(), full.begin() + n), n % 2);
    std::vector<uint8_t> longer = full;
    longer.push_back(0xEE);
    raw.SendBytes(longer);
  }
  for (int i = 0; i < 500; ++i) raw.SendBytes(randomPacket(true), i % 2);
  raw.Pump(300);

  EXPECT_TRUE(raw.connected());
  EXPECT_GT(server_->stats().malformed, 100u);
  EXPECT_TRUE(log.Contains("dropped a message before hello"));
  ExpectServing();
}

TEST_F(HostileInput, ForgedMessagesFromARoomMemberAreIgnored) {
  TestClient& a = InRoom("a", "r");
  TestClient& c = InRoom("c", "r");
  a.net.SetSendRate(100);
  NetViewSpawn car = a.net.Instantiate("0", Vector3(), Quaternion::identity());
  ASSERT_TRUE(WaitUntil([&] { return c.spawned.size() == 1; }));
  std::vector<int32_t> streamSenders;
  c.net.callbacks().onStreamRead = [&](int32_t viewId, NetStream& s) {
    streamSenders.push_back(s.sender());
  };

  RawPeer raw(port());
  raw.Send(Hello());
  raw.Send(JoinRoomMsg{"r", ""});
  ASSERT_TRUE(raw.Pump(2000, [&] { return raw.Got(MessageId::RoomJoined); }));
  ASSERT_TRUE(WaitUntil([&] { return c.entered.size() == 1; }));
  int32_t rawActor = c.entered[0];
  int32_t aActor = a.net.localActorNumber();

  // Not the owner, not the master, a server-only message with a made-up
  // sender, a call to nobody.
  raw.Send(StreamMsg{car.viewId, 1000000, {1, 0, 0, 0, 0}}, kStreamChannel);
  raw.Send(DestroyViewMsg{car.viewId});
  raw.Send(SetSceneMsg{"Hijack"});
  raw.Send(EventReceivedMsg{0, aActor, {NetValue(aActor), NetValue(int32_t{4})}});
  raw.Send(RpcMsg{1, "RaceEndedRPC", RpcTarget::Player, 99, {}});
  // A real event whose payload names a: stamped with the raw peer's number.
  raw.Send(RaiseEventMsg{0, false, {NetValue(aActor), NetValue(int32_t{4})}});
  raw.Pump(100);
  ASSERT_TRUE(WaitUntil([&] { return c.events.size() == 1; }));
  PumpFor(0.1);

  EXPECT_EQ(c.events.size(), 1u);
  EXPECT_EQ(c.events[0].sender, rawActor);
  EXPECT_TRUE(streamSenders.empty());
  EXPECT_TRUE(c.destroyed.empty());
  EXPECT_TRUE(c.rpcs.empty());
  EXPECT_TRUE(c.loadedScenes.empty());

  // The owner's own stream still gets through, stamped with the owner, and
  // the forged sequence number 1000000 did not block it.
  a.net.callbacks().onStreamWrite = [](int32_t, NetStream& s) { s.SendNext(1.0f); };
  ASSERT_TRUE(WaitUntil([&] { return !streamSenders.empty(); }));
  EXPECT_EQ(streamSenders[0], aActor);
}

TEST_F(NetFixture, AFloodingConnectionIsHeldToTheMessageRate) {
  LogCapture log;
  TestClient& listener = InRoom("listener", "r");
  RawPeer raw(port());
  raw.Send(HelloMsg{kProtocolVersion, kApp, "1.0", "flood"});
  raw.Send(JoinRoomMsg{"r", ""});
  ASSERT_TRUE(raw.Pump(2000, [&] { return raw.Got(MessageId::RoomJoined); }));
  for (int32_t i = 0; i < 2000; ++i) raw.Send(RaiseEventMsg{1, false, {NetValue(i)}});
  raw.Pump(200);
  PumpFor(0.3);
  EXPECT_GT(listener.events.size(), 100u);
  EXPECT_LT(listener.events.size(), 600u);  // burst 240 plus 120 a second
  EXPECT_GT(server_->stats().rateLimited, 1000u);
  EXPECT_TRUE(log.Contains("rate limit"));
  EXPECT_TRUE(raw.connected());
}

TEST_F(NetFixture, AClientOfAnotherProtocolVersionIsToldWhy) {
  RawPeer raw(port());
  raw.Send(HelloMsg{kProtocolVersion + 1, kApp, "1.0", "future"});
  ASSERT_TRUE(raw.Pump(2000, [&] { return raw.Got(MessageId::HelloRefused); }));
  EXPECT_TRUE(raw.Pump(2000, [&] { return !raw.connected(); }));
}

}  // namespace
}  // namespace orv::net::test
