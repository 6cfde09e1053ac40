// Networked objects, remote calls, raised events and observation streams
// relayed by the real server between real clients.
#include "platform/net/net_fixture.h"

namespace orv::net::test {
namespace {

using Relay = NetFixture;

int32_t IntAt(const NetValue::Array& a, size_t i) { return i < a.size() ? a[i].AsInt(-1) : -1; }

TEST_F(Relay, CachedEventsReachALateJoinerInOrderAndUncachedOnesDoNot) {
  TestClient& a = InRoom("a", "r");
  TestClient& b = InRoom("b", "r");
  for (int32_t i = 0; i < 5; ++i) {
    a.net.RaiseEvent(9, {NetValue(i), NetValue(true)}, /*cacheInRoom=*/true);
    a.net.RaiseEvent(0, {NetValue(100 + i)}, /*cacheInRoom=*/false);
  }
  ASSERT_TRUE(WaitUntil([&] { return b.events.size() == 10; }));
  b.net.RaiseEvent(9, {NetValue(int32_t{50}), NetValue(false)}, true);
  ASSERT_TRUE(WaitUntil([&] { return a.events.size() == 1; }));
  EXPECT_EQ(a.events[0].sender, b.net.localActorNumber());

  TestClient& c = InRoom("c", "r");
  ASSERT_TRUE(WaitUntil([&] { return c.events.size() == 6; }));
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(c.events[i].code, 9);
    EXPECT_EQ(IntAt(c.events[i].payload, 0), i);
    EXPECT_EQ(c.events[i].sender, a.net.localActorNumber());
  }
  EXPECT_EQ(IntAt(c.events[5].payload, 0), 50);
  PumpFor(0.1);
  EXPECT_EQ(c.events.size(), 6u);  // no uncached event, nothing twice

  // A player's cached events leave with the player.
  b.net.LeaveRoom();
  ASSERT_TRUE(WaitUntil([&] { return b.leftRoom == 1; }));
  TestClient& d = InRoom("d", "r");
  ASSERT_TRUE(WaitUntil([&] { return d.events.size() == 5; }));
  PumpFor(0.1);
  EXPECT_EQ(d.events.size(), 5u);
}

TEST_F(Relay, RemoteCallsRunInTheOrderSentToTheirTargets) {
  TestClient& a = InRoom("a", "r");
  TestClient& b = InRoom("b", "r");
  TestClient& c = InRoom("c", "r");
  const int32_t sceneView = 1;  // the online scene's own view
  for (int32_t i = 0; i < 50; ++i) {
    a.net.Rpc(sceneView, "Count", RpcTarget::Player,
              {NetValue(i), NetValue(uint8_t(i)), NetValue(i % 2 == 0)}, b.net.localActorNumber());
  }
  a.net.Rpc(sceneView, "RPCSpawnEmoji", RpcTarget::All, {NetValue(uint8_t{3})});
  a.net.Rpc(sceneView, "RequestRaceRPC", RpcTarget::Others,
            {NetValue(PlayerRef{a.net.localActorNumber()})});
  ASSERT_TRUE(
      WaitUntil([&] { return b.rpcs.size() == 52 && c.rpcs.size() == 2 && a.rpcs.size() == 1; }));
  for (int32_t i = 0; i < 50; ++i) {
    EXPECT_EQ(b.rpcs[i].method, "Count");
    EXPECT_EQ(IntAt(b.rpcs[i].args, 0), i);
    EXPECT_EQ(b.rpcs[i].sender, a.net.localActorNumber());
  }
  EXPECT_EQ(b.rpcs[51].args[0].AsPlayer(), a.net.localActorNumber());
  EXPECT_EQ(c.rpcs[0].method, "RPCSpawnEmoji");  // none of the calls meant for b
  EXPECT_EQ(c.rpcs[0].args[0].AsByte(), 3);
  EXPECT_EQ(a.rpcs[0].method, "RPCSpawnEmoji");  // "all" includes the caller

  // Calls on a view nobody created go nowhere.
  a.net.Rpc(5555, "Ghost", RpcTarget::All, {});
  PumpFor(0.1);
  EXPECT_EQ(c.rpcs.size(), 2u);
}

TEST_F(Relay, MessagesGatheredWithinOneSendIntervalLeaveTogetherInOrder) {
  // Twenty events reach the server 10 ms apart, each in its own datagram;
  // returns the datagrams the server sent meanwhile. With `oneByOne` each
  // event is sent only once the last one has arrived, so a machine too busy
  // to keep the spacing cannot put two events into one server round.
  constexpr int32_t kEvents = 20;
  auto datagramsFor = [&](uint32_t intervalMs, bool oneByOne) -> uint64_t {
    TearDown();
    server::ServerConfig config;
    config.maxConnectionsPerAddress = 64;
    config.sendIntervalMs = intervalMs;
    config.tickUs = 1000;  // rounds far shorter than the spacing of the events
    StartServer(config);
    TestClient& a = InRoom("a", "r");
    TestClient& b = InRoom("b", "r");
    PumpFor(0.3);
    uint64_t before = server_->stats().datagramsSent;
    for (int32_t i = 0; i < kEvents; ++i) {
      a.net.RaiseEvent(4, {NetValue(i)}, false);
      PumpFor(0.01);
      if (oneByOne) {
        EXPECT_TRUE(WaitUntil([&] { return b.events.size() == static_cast<size_t>(i) + 1; }));
      }
    }
    EXPECT_TRUE(WaitUntil([&] { return b.events.size() == kEvents; }));
    for (size_t i = 0; i < b.events.size(); ++i)
      EXPECT_EQ(IntAt(b.events[i].payload, 0), static_cast<int32_t>(i));
    return server_->stats().datagramsSent - before;
  };
  // A long interval: one acknowledgement to a per datagram it sent, the
  // events to b in a few datagrams, perhaps pings and a resend or two.
  EXPECT_LE(datagramsFor(500, false), uint64_t{kEvents} + 10);
  // Without gathering, every event also leaves on its own.
  EXPECT_GE(datagramsFor(0, true), uint64_t{kEvents} * 2 - 8);
}

TEST_F(Relay, ObjectsReachLateJoinersAndLeaveWithTheirOwner) {
  TestClient& a = InRoom("a", "r");
  TestClient& b = InRoom("b", "r");
  NetViewSpawn car =
      a.net.Instantiate("0", Vector3(1, 0, 5), Quaternion(0, 1, 0, 0), {NetValue(int32_t{7})});
  ASSERT_GT(car.viewId, 0);
  EXPECT_TRUE(a.net.IsMine(car.viewId));
  EXPECT_TRUE(a.spawned.empty());  // the owner builds its own copy at once
  ASSERT_TRUE(WaitUntil([&] { return b.spawned.size() == 1; }));
  EXPECT_EQ(b.spawned[0].viewId, car.viewId);
  EXPECT_FALSE(b.net.IsMine(car.viewId));
  EXPECT_EQ(b.net.ViewOwner(car.viewId), a.net.localActorNumber());

  TestClient& c = InRoom("c", "r");
  ASSERT_EQ(c.spawned.size(), 1u);  // part of the room snapshot
  EXPECT_EQ(c.spawned[0].templateName, "0");
  EXPECT_EQ(c.spawned[0].position, Vector3(1, 0, 5));
  EXPECT_EQ(c.spawned[0].rotation, Quaternion(0, 1, 0, 0));
  EXPECT_EQ(IntAt(c.spawned[0].data, 0), 7);

  a.net.LeaveRoom();
  ASSERT_TRUE(WaitUntil([&] { return b.destroyed.size() == 1 && c.destroyed.size() == 1; }));
  EXPECT_EQ(c.destroyed[0], car.viewId);
  TestClient& d = InRoom("d", "r");
  EXPECT_TRUE(d.spawned.empty());
}

TEST_F(Relay, AVanishedClientTimesOutAndItsObjectsAreRemoved) {
  TestClient& a = InRoom("a", "r");
  TestClient& b = InRoom("b", "r");
  NetViewSpawn car = b.net.Instantiate("0", Vector3(), Quaternion::identity());
  ASSERT_TRUE(WaitUntil([&] { return a.spawned.size() == 1; }));
  int32_t bActor = b.net.localActorNumber();
  Pause(b);  // stops answering, like a phone that lost its network
  ASSERT_TRUE(WaitUntil([&] { return !a.left.empty(); }, 5.0));
  EXPECT_EQ(a.left[0], bActor);
  EXPECT_EQ(a.destroyed, std::vector<int32_t>{car.viewId});
  EXPECT_EQ(a.net.players().size(), 1u);
}

TEST_F(Relay, StreamsDeliverOnlyTheNewestUpdate) {
  TestClient& owner = InRoom("owner", "r");
  TestClient& viewer = InRoom("viewer", "r");
  owner.net.SetSendRate(1000);
  NetViewSpawn car = owner.net.Instantiate("0", Vector3(), Quaternion::identity());
  ASSERT_TRUE(WaitUntil([&] { return viewer.spawned.size() == 1; }));

  int32_t written = 0;
  const int32_t kUpdates = 40;
  owner.net.callbacks().onStreamWrite = [&](int32_t viewId, NetStream& s) {
    if (viewId != car.viewId || written >= kUpdates) return;  // nothing written: nothing sent
    ++written;
    s.SendNext(float(written) * 0.5f);
    s.SendNext(written);
    s.SendNext(Vector3(float(written), 0, 0));
    s.SendNext(Quaternion::identity());
  };
  std::vector<int32_t> read;
  viewer.net.callbacks().onStreamRead = [&](int32_t viewId, NetStream& s) {
    EXPECT_EQ(viewId, car.viewId);
    EXPECT_EQ(s.sender(), owner.net.localActorNumber());
    float f = s.ReceiveFloat();
    int32_t n = s.ReceiveInt();
    EXPECT_EQ(s.ReceiveVector3().x, float(n));
    s.ReceiveQuaternion();
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(f, float(n) * 0.5f);
    read.push_back(n);
  };
  // The owner sends all of its updates while the viewer does not look.
  Pause(viewer);
  ASSERT_TRUE(WaitUntil([&] { return written == kUpdates; }));
  PumpFor(0.1);
  viewer.net.Service();
  ASSERT_EQ(read, std::vector<int32_t>{kUpdates});  // the newest, once
  viewer.net.Service();
  EXPECT_EQ(read.size(), 1u);
}

TEST_F(Relay, TheServerStampsTheSenderAndIgnoresClaimsInPayloads) {
  TestClient& a = InRoom("a", "r");
  TestClient& b = InRoom("b", "r");
  TestClient& c = InRoom("c", "r");
  NetViewSpawn bCar = b.net.Instantiate("0", Vector3(), Quaternion::identity());
  ASSERT_TRUE(WaitUntil([&] { return a.spawned.size() == 1 && c.spawned.size() == 1; }));

  // a claims to be b inside a light event: receivers see who really sent it.
  a.net.RaiseEvent(0, {NetValue(b.net.localActorNumber()), NetValue(int32_t{4})}, false);
  ASSERT_TRUE(WaitUntil([&] { return c.events.size() == 1; }));
  EXPECT_EQ(c.events[0].sender, a.net.localActorNumber());

  EXPECT_FALSE(a.net.Destroy(bCar.viewId));  // not a's view; forged requests: hostile tests
}

}  // namespace
}  // namespace orv::net::test
