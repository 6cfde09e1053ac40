// orvane-attack: runs one attack on a room server in this process for a
// while, at full scale, and reports the resident memory above idle and the
// latency of a normal pair of players meanwhile.
//
//   orvane-attack --attack join-leave|value-bombs|byte-flood|slots [--seconds S]
//                 [--no-rate-limits]
//
// --no-rate-limits turns the message and byte rates off, so the attack
// reaches the budgets behind them at full speed.
// join-leave: one peer tries to cache 64 events of 64 kB, another joins and
// leaves the room 60 times a second. value-bombs: one peer sends 20 MB of
// arrays of nulls as cached events, objects and properties. byte-flood: one
// room member sends 60 kB events 100 times a second. slots: 40 addresses open
// 50 connections each and never say hello. The last line is one JSON object.
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/debug.h"
#include "platform/net/attack_watch.h"
#include "platform/net/enet_init.h"
#include "platform/net/raw_peer.h"
#include "server/room_server.h"

using namespace orv::net;
using orv::net::test::AttackWatch;
using orv::net::test::RawPeer;
using Clock = std::chrono::steady_clock;

namespace {

HelloMsg Hello(const std::string& nick) {
  return HelloMsg{kProtocolVersion, "orvane-test", "1.0", nick};
}

std::unique_ptr<RawPeer> Member(uint16_t port, const char* from, const std::string& room) {
  auto p = std::make_unique<RawPeer>(port, from);
  p->keepReceived = false;
  p->Send(Hello("attacker"));
  p->Send(CreateRoomMsg{room, {}, "", 0, true, ""});
  p->Pump(3000, [&] { return p->Got(MessageId::RoomJoined); });
  return p;
}

NetValue Text(size_t bytes) { return NetValue(std::string(bytes, 'x')); }

// The end of a run of `seconds`.
Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(seconds));
}

bool Running(Clock::time_point end) { return Clock::now() < end; }

void JoinLeave(uint16_t port, AttackWatch& watch, double seconds) {
  auto cacher = Member(port, "127.0.1.1", "big");
  for (int i = 0; i < 64; ++i) {
    cacher->Send(RaiseEventMsg{7, true, {Text(32000), Text(32000)}});
    cacher->Poll();
    watch.Step();
  }
  RawPeer hopper(port, "127.0.1.2");
  hopper.keepReceived = false;
  hopper.Send(Hello("hopper"));
  hopper.Pump(2000, [&] { return hopper.Got(MessageId::Welcome); });
  Clock::time_point end = After(seconds);
  auto serviceFor = [&](int ms) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
      hopper.Poll();
      cacher->Poll();
      watch.Step();
    }
  };
  while (Running(end)) {
    hopper.Send(JoinRoomMsg{"big", ""});
    serviceFor(8);
    hopper.Send(LeaveRoomMsg{});
    serviceFor(8);
  }
}

void ValueBombs(uint16_t port, AttackWatch& watch, double seconds) {
  auto bomber = Member(port, "127.0.1.1", "bombs");
  NetValue::Array nulls(15, NetValue(NetValue::Array(255)));
  Properties props;
  for (int k = 0; k < 60; ++k) props["k" + std::to_string(k)] = NetValue(NetValue::Array(60));
  Clock::time_point end = After(seconds);
  size_t sent = 0;
  for (int32_t round = 0; sent < 20 * 1000 * 1000 && Running(end); ++round) {
    std::vector<uint8_t> bytes;
    if (round % 3 == 0)
      Encode(RaiseEventMsg{9, true, nulls}, bytes);
    else if (round % 3 == 1)
      Encode(InstantiateMsg{"0", orv::Vector3(), orv::Quaternion::identity(), nulls}, bytes);
    else {
      props["k0"] = NetValue(round);
      Encode(SetPlayerPropsMsg{props}, bytes);
    }
    bomber->SendBytes(bytes);
    sent += bytes.size();
    if (round % 10 == 0) {
      bomber->Poll();
      watch.Step();
    }
  }
  while (Running(end)) {
    bomber->Poll();
    watch.Step();
  }
}

void ByteFlood(uint16_t port, AttackWatch& watch, double seconds) {
  auto flooder = Member(port, "127.0.1.1", "flood");
  auto listener = Member(port, "127.0.1.2", "flood");
  Clock::time_point end = After(seconds);
  auto next = Clock::now();
  while (Running(end)) {
    if (Clock::now() >= next) {
      flooder->Send(RaiseEventMsg{2, false, {Text(30000), Text(30000)}});
      next += std::chrono::milliseconds(10);
    }
    flooder->Poll();
    listener->Poll();
    watch.Step();
  }
}

void Slots(uint16_t port, AttackWatch& watch, double seconds) {
  ENetAddress addr{};
  enet_address_set_host_ip(&addr, "127.0.0.1");
  addr.port = port;
  std::vector<ENetHost*> hosts;
  for (int a = 0; a < 40; ++a) {
    ENetAddress local{};
    std::string ip = "127.0.2." + std::to_string(a + 1);
    enet_address_set_host_ip(&local, ip.c_str());
    ENetHost* h = enet_host_create(&local, 50, kChannelCount, 0, 0);
    if (!h) continue;
    for (int i = 0; i < 50; ++i) enet_host_connect(h, &addr, kChannelCount, 0);
    hosts.push_back(h);
  }
  Clock::time_point end = After(seconds);
  while (Running(end)) {
    ENetEvent ev;
    for (ENetHost* h : hosts)
      while (enet_host_service(h, &ev, 0) > 0) {
      }
    watch.Step();
  }
  for (ENetHost* h : hosts) enet_host_destroy(h);
}

int Usage(const std::string& why) {
  std::cerr << "orvane-attack: " << why << "\n"
            << "usage: orvane-attack --attack join-leave|value-bombs|byte-flood|slots "
               "[--seconds S] [--no-rate-limits]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string attack;
  double seconds = 10;
  bool rateLimits = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--no-rate-limits") {
      rateLimits = false;
      continue;
    }
    if (i + 1 >= argc) return Usage("missing value after " + arg);
    std::string v = argv[++i];
    if (arg == "--attack") {
      attack = v;
    } else if (arg == "--seconds") {
      char* end = nullptr;
      seconds = std::strtod(v.c_str(), &end);
      if (*end != '\0' || !(seconds > 0 && seconds <= 300)) return Usage("--seconds takes 0..300");
    } else {
      return Usage("unknown option " + arg);
    }
  }
  void (*run)(uint16_t, AttackWatch&, double) = nullptr;
  if (attack == "join-leave") run = JoinLeave;
  if (attack == "value-bombs") run = ValueBombs;
  if (attack == "byte-flood") run = ByteFlood;
  if (attack == "slots") run = Slots;
  if (!run) return Usage("--attack takes join-leave, value-bombs, byte-flood or slots");

  EnsureEnet();
  orv::Debug::SetQuiet(true);
  orv::server::RoomServer server;
  orv::server::ServerConfig config;  // the defaults, as a real server runs
  config.port = 0;
  config.bindAddress = "127.0.0.1";
  if (!rateLimits) config.messagesPerSecond = config.bytesPerSecond = 0;
  if (!server.StartInBackground(config)) return 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  AttackWatch watch(server.port());
  if (!watch.ready()) return 1;
  watch.StepFor(0.5);
  run(server.port(), watch, seconds);
  orv::server::ServerStats s = server.stats();
  server.StopBackground();
  std::printf(
      "{\"attack\": \"%s\", \"rate_limits\": %s, \"seconds\": %.0f, \"rss_mb_above_idle\": %.1f, \"p50_ms\": %.2f, "
      "\"p99_ms\": %.2f, \"probe_events\": %zu, \"peak_peer_queued_kb\": %llu, "
      "\"peak_queued_kb\": %llu, \"peak_held_kb\": %llu, \"dropped_slow\": %llu, "
      "\"refused\": %llu, \"hello_timeouts\": %llu, \"rate_limited\": %llu, \"malformed\": %llu}\n",
      attack.c_str(), rateLimits ? "true" : "false", seconds, watch.rssGrowthMb(), watch.latencyMs(0.5), watch.latencyMs(0.99),
      watch.probeEvents(), static_cast<unsigned long long>(s.peakPeerQueuedBytes / 1024),
      static_cast<unsigned long long>(s.peakQueuedBytes / 1024),
      static_cast<unsigned long long>(s.peakHeldBytes / 1024),
      static_cast<unsigned long long>(s.droppedSlow),
      static_cast<unsigned long long>(s.refusedConnections),
      static_cast<unsigned long long>(s.helloTimeouts),
      static_cast<unsigned long long>(s.rateLimited), static_cast<unsigned long long>(s.malformed));
  return 0;
}
