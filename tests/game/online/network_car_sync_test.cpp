// Cars of other players moved by their owners' streams, with the real server
// on loopback (and through a lossy relay) and real car physics.
#include "online/network_car_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/online/room_car_fixture.h"
#include "platform/core/debug.h"
#include "platform/net/udp_proxy.h"
#include "platform/physics/car_simulation.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_controller.h"

namespace orv::gametest {
namespace {

// What an owner's stream carries, written in the car's wire order.
struct CarState {
  float throttle = 0, brake = 0, steer = 0, handbrake = 0;
  int32_t gear = 1, direction = 1;
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  Vector3 velocity;
  void Write(net::NetStream& w) const {
    w.SendNext(throttle);
    w.SendNext(brake);
    w.SendNext(steer);
    w.SendNext(handbrake);
    w.SendNext(gear);
    w.SendNext(direction);
    w.SendNext(position);
    w.SendNext(rotation);
    w.SendNext(velocity);
  }
};

class CarSync : public RoomCarTest {
 protected:
  void SetUp() override {
    RoomCarTest::SetUp();
    RegisterCar("0", [](GameObject* car) { car->AddComponent<NetworkCarSync>(); });
  }
  // A remote player's car, built here, left to settle on the ground.
  struct Remote {
    RemotePlayer* player;
    int32_t viewId;
    GameObject* copy;
  };
  Remote RemoteCar(const std::string& nickname, Vector3 at, uint16_t viaPort = 0) {
    RemotePlayer& p = JoinRemote(nickname, viaPort);
    net::NetViewSpawn spawn = p.net.Instantiate("0", at, Quaternion::identity());
    EXPECT_NE(spawn.viewId, 0);
    GameObject* copy = CopyOf(spawn.viewId);
    EXPECT_NE(copy, nullptr);
    RunFor(1.0);
    return {&p, spawn.viewId, copy};
  }
  static NetworkCarSync* Sync(GameObject* go) { return go->GetComponent<NetworkCarSync>(); }
};

TEST_F(CarSync, OwnCarStreamsItsInputsGearAndPoseAndIsNeverMovedByIt) {
  Join();
  GameObject* mine = layer_->Instantiate("0", {0, 0.5f, 0}, Quaternion::identity());
  ASSERT_NE(mine, nullptr);
  auto* car = mine->GetComponent<CarController>();
  car->canControl = true;
  car->driver.throttle = 1;
  car->driver.steer = 0.25f;
  RemotePlayer& other = JoinRemote("Other");
  bool read = false;
  CarState got;
  other.read = [&](int32_t, net::NetStream& r) {
    got.throttle = r.ReceiveFloat();
    got.brake = r.ReceiveFloat();
    got.steer = r.ReceiveFloat();
    got.handbrake = r.ReceiveFloat();
    got.gear = r.ReceiveInt();
    got.direction = r.ReceiveInt();
    got.position = r.ReceiveVector3();
    got.rotation = r.ReceiveQuaternion();
    got.velocity = r.ReceiveVector3();
    read = r.ok() && r.AtEnd();
  };
  RunFor(2.0);
  ASSERT_TRUE(RunUntil([&] { return read; }));
  EXPECT_NE(mine->name.find("-[Mine]"), std::string::npos) << mine->name;
  EXPECT_FLOAT_EQ(got.throttle, 1);
  EXPECT_FLOAT_EQ(got.steer, 0.25f);
  EXPECT_EQ(got.direction, 1);
  EXPECT_GE(got.gear, 1);
  // The car drove off under its own power and what was sent is where it was.
  EXPECT_GT(got.velocity.magnitude(), 1.0f);
  EXPECT_LT(Vector3::Distance(got.position, mine->transform().position()), 3.0f);
  EXPECT_FALSE(Sync(mine)->received);
}

TEST_F(CarSync, CopyGlidesBelowTheSnapDistanceAndJumpsAtIt) {
  struct Case {
    float behind;
    bool jumps;
    Remote car{};
    CarState sent{};
    bool wrote = false;
  };
  Case cases[] = {{14.9f, false}, {15.0f, true}};
  Join();
  RunFor(0.1);
  float x = 0;
  for (Case& c : cases) {
    c.car = RemoteCar("Owner" + std::to_string(c.jumps), {x, 0.6f, 0});
    x += 40;
  }
  for (Case& c : cases) {
    // Held still where the offset is exact, so the distance is what it says.
    Vector3 at{c.car.copy->transform().position().x, 1.0f, 0};
    auto* car = c.car.copy->GetComponent<CarController>();
    car->rigidbody()->SetKinematic(true);
    car->simulation()->SetPose({at, Quaternion::identity()});
    c.car.copy->transform().SetPositionAndRotation(at, Quaternion::identity());
    c.sent.position = at + Vector3{0, 0, c.behind};
    c.car.player->write = [&c](int32_t, net::NetStream& w) {
      if (!c.wrote) c.sent.Write(w);
      c.wrote = true;
    };
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.behind);
    NetworkCarSync* sync = Sync(c.car.copy);
    ASSERT_TRUE(RunUntil([&] { return sync->received; }));
    Frame();
    float left = Vector3::Distance(c.car.copy->transform().position(), c.sent.position);
    if (c.jumps) {
      EXPECT_LT(left, 0.2f);
    } else {
      // A frame or two of glide covers a few per cent of the way.
      EXPECT_GT(left, 12.0f);
      EXPECT_LT(left, 14.85f);
    }
  }
  RunFor(2.0);
  for (Case& c : cases)
    EXPECT_LT(Vector3::Distance(c.car.copy->transform().position(), c.sent.position), 0.5f)
        << c.behind << " units behind did not arrive";
}

TEST_F(CarSync, SilentOwnersCopyKeepsMovingOnTheLastVelocity) {
  Join();
  Remote r = RemoteCar("Owner", {0, 0.6f, 0});
  NetworkCarSync* sync = Sync(r.copy);
  CarState s;
  s.position = r.copy->transform().position();
  s.velocity = {0, 0, 6};
  s.throttle = 0.4f;
  s.steer = -0.5f;
  s.gear = 2;
  bool sent = false;
  r.player->write = [&](int32_t, net::NetStream& w) {
    if (!sent) s.Write(w);
    sent = true;
  };
  ASSERT_TRUE(RunUntil([&] { return sync->received; }));
  double from = Time::time();
  RunFor(1.0);
  double elapsed = Time::time() - sync->updateTime;
  Vector3 expected = s.position + s.velocity * static_cast<float>(elapsed);
  EXPECT_LT(Vector3::Distance(r.copy->transform().position(), expected), 1.0f)
      << "after " << (Time::time() - from) << " s";
  auto* car = r.copy->GetComponent<CarController>();
  EXPECT_FLOAT_EQ(car->throttleInput, 0.4f);
  EXPECT_NEAR(car->steerInput, -0.5f, 0.01f);
  EXPECT_EQ(car->currentGear, 2);
  EXPECT_FALSE(car->canControl);
}

TEST_F(CarSync, ValuesThatDoNotFitTheCarAreNotTaken) {
  // A stream of another shape, or one that would throw the physics off, is
  // left alone: the copy keeps its place.
  struct Case {
    const char* what;
    std::function<void(net::NetStream&)> write;
  };
  const float nan = std::nanf("");
  Case cases[] = {
      {"short", [](net::NetStream& w) { w.SendNext(1.0f); }},
      {"not a number",
       [nan](net::NetStream& w) {
         CarState s;
         s.position = {nan, 0, 0};
         s.Write(w);
       }},
  };
  Join();
  Remote r = RemoteCar("Owner", {0, 0.6f, 0});
  Vector3 rest = r.copy->transform().position();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int writes = 0;
    r.player->write = [&](int32_t, net::NetStream& w) {
      c.write(w);
      ++writes;
    };
    ASSERT_TRUE(RunUntil([&] { return writes > 5; }));
    RunFor(0.3);
    EXPECT_FALSE(Sync(r.copy)->received);
    EXPECT_LT(Vector3::Distance(r.copy->transform().position(), rest), 0.2f);
  }
}

// A scripted drive round a circle, streamed as it was 100 ms earlier (the
// latency), through a relay that drops, delays and reorders datagrams.
TEST_F(CarSync, CopyFollowsAScriptedDriveThroughALossyLink) {
  net::test::UdpProxy proxy(server_->port(),
                            {.drop = 0.05, .delay = 0.1, .reorder = 0.05, .seed = 11});
  Join(proxy.port());
  constexpr float kRadius = 30, kSpeed = 12, kLatency = 0.1f;
  float height = 0;
  auto truth = [&](double t, Vector3* vel, Quaternion* rot) {
    float a = static_cast<float>(t) * kSpeed / kRadius;
    Vector3 p{kRadius * std::sin(a), height, kRadius - kRadius * std::cos(a)};
    Vector3 v{kSpeed * std::cos(a), 0, kSpeed * std::sin(a)};
    if (vel) *vel = v;
    if (rot) *rot = Quaternion::LookRotation(v);
    return p;
  };
  Remote r = RemoteCar("Owner", {0, 0.6f, 0}, proxy.port());
  height = r.copy->transform().position().y;
  r.player->net.SetSendRate(NetworkCarSync::kSendRateHz);
  double t0 = Time::time();
  r.player->write = [&](int32_t, net::NetStream& w) {
    CarState s;
    double t = Time::time() - t0 - kLatency;
    s.position = truth(t, &s.velocity, &s.rotation);
    s.throttle = 0.3f;
    s.steer = 0.2f;
    s.gear = 2;
    s.Write(w);
  };
  RunFor(2.0);  // the copy catches up with the drive
  double sum = 0, worst = 0;
  int samples = 0;
  for (int i = 0; i < 8 * 60; ++i) {
    Frame();
    Vector3 tp = truth(Time::time() - t0, nullptr, nullptr);
    float e = Vector3::Distance(r.copy->transform().position(), tp);
    sum += e;
    worst = std::max<double>(worst, e);
    ++samples;
  }
  double mean = sum / samples;
  Debug::Log("copy error over the drive: mean " + std::to_string(mean) + " m, worst " +
             std::to_string(worst) + " m; relay dropped " + std::to_string(proxy.dropped()));
  RecordProperty("mean_error_m", std::to_string(mean));
  RecordProperty("worst_error_m", std::to_string(worst));
  EXPECT_GT(proxy.dropped(), 0u);
  // The copy runs about 150 ms behind (the latency, plus half a send
  // interval): 1.8 m at 12 m/s. Lost updates must not add much to that.
  EXPECT_LT(mean, 2.5);
  EXPECT_LT(worst, 4.0);
}

}  // namespace
}  // namespace orv::gametest
