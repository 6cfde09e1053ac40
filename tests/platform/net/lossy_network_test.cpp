// Through a proxy that drops, delays and reorders 5 % of the datagrams each
// way: reliable calls and events arrive complete and in order, and no
// observation older than one already applied is applied.
#include "platform/net/net_fixture.h"
#include "platform/net/udp_proxy.h"

namespace orv::net::test {
namespace {

class LossyNetwork : public NetFixture {
 protected:
  void SetUp() override {
    server::ServerConfig config;
    config.messagesPerSecond = 0;  // the burst below is far above a player's rate
    StartServer(config);
  }
};

TEST_F(LossyNetwork, ReliableTrafficSurvivesAndStreamsNeverGoBack) {
  UdpProxy proxy(port(), UdpProxy::Faults{});
  TestClient& sender = InRoom("sender", "r", {}, proxy.port());
  TestClient& receiver = InRoom("receiver", "r", {}, proxy.port());
  sender.net.SetSendRate(200);
  NetViewSpawn car = sender.net.Instantiate("0", Vector3(), Quaternion::identity());
  ASSERT_TRUE(WaitUntil([&] { return receiver.spawned.size() == 1; }, 5.0));

  int32_t written = 0;
  sender.net.callbacks().onStreamWrite = [&](int32_t, NetStream& s) { s.SendNext(++written); };
  std::vector<int32_t> applied;
  receiver.net.callbacks().onStreamRead = [&](int32_t viewId, NetStream& s) {
    applied.push_back(s.ReceiveInt());
  };

  const int32_t kEach = 300;
  const int32_t target = receiver.net.localActorNumber();
  for (int32_t i = 0; i < kEach; ++i) {
    sender.net.Rpc(car.viewId, "Step", RpcTarget::Player, {NetValue(i)}, target);
    sender.net.RaiseEvent(5, {NetValue(i)}, false);
    if (i % 10 == 0) PumpFor(0.01);  // spread over time, streams run meanwhile
  }
  ASSERT_TRUE(WaitUntil(
      [&] { return receiver.rpcs.size() == kEach && receiver.events.size() == kEach; }, 15.0))
      << receiver.rpcs.size() << " calls, " << receiver.events.size() << " events";
  for (int32_t i = 0; i < kEach; ++i) {
    ASSERT_EQ(receiver.rpcs[i].args[0].AsInt(), i) << "call " << i;
    ASSERT_EQ(receiver.events[i].payload[0].AsInt(), i) << "event " << i;
  }
  // Streams run by the clock, so on a loaded machine the reliable traffic can
  // be through before many observations were; they keep coming meanwhile.
  ASSERT_TRUE(WaitUntil([&] { return applied.size() > 10; }, 10.0))
      << applied.size() << " observations applied";
  ASSERT_GT(applied.size(), 10u);
  for (size_t i = 1; i < applied.size(); ++i)
    ASSERT_GT(applied[i], applied[i - 1]) << "an older observation was applied";
  // The network really was bad.
  EXPECT_GT(proxy.dropped(), 0u);
  EXPECT_GT(proxy.delayed(), 0u);
  EXPECT_GT(proxy.reordered(), 0u);
}

}  // namespace
}  // namespace orv::net::test
