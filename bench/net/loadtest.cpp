// orvane-loadtest: simulates rooms full of players against a room server on
// loopback and reports relay latency, loss, bandwidth and server CPU.
//
//   orvane-loadtest [--server HOST:PORT] [--server-pid PID] --rooms R --players P
//                   --seconds S [--threads T] [--send-interval MS] [--round-us US]
//                   [--server-core C]
//
// Each player streams the car's nine motion values at 10 Hz and raises one
// reliable event a second. Without --server a room server is started in this
// process. The last line printed is one JSON object.
#include <enet/enet.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/debug.h"
#include "platform/net/enet_init.h"
#include "platform/net/messages.h"
#include "platform/net/net_stream.h"
#include "server/room_server.h"

using namespace orv::net;
using orv::Quaternion;
using orv::Vector3;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStreamSlots = 64;  // send times remembered per player
constexpr int kEventSlots = 16;
constexpr double kMaxSeconds = 300;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

struct Options {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: start a server here
  long serverPid = 0;
  int rooms = 10, players = 6, threads = 8;
  double seconds = 10;
  int sendIntervalMs = -1;  // -1: the server's default
  int roundUs = -1;         // -1: the server's default spacing of transport rounds
  int serverCore = -1;      // pins the server started here to one core, beside a pinned reference
};

// Shared between workers: who is who, and when each message was sent.
struct Shared {
  explicit Shared(int rooms, int players)
      : actorToPlayer(static_cast<size_t>(rooms) * 64),
        streamSent(static_cast<size_t>(rooms) * players * kStreamSlots),
        eventSent(static_cast<size_t>(rooms) * players * kEventSlots) {
    for (auto& a : actorToPlayer) a = -1;
  }
  std::vector<std::atomic<int32_t>> actorToPlayer;  // [room * 64 + actor]
  std::vector<std::atomic<int64_t>> streamSent;     // [player * slots + seq % slots]
  std::vector<std::atomic<int64_t>> eventSent;
  std::atomic<int> joined{0};
  std::atomic<bool> sending{false}, measuring{false}, stop{false};
};

struct Player {
  int index = 0, room = 0;
  ENetPeer* peer = nullptr;
  bool welcomed = false, inRoom = false;
  int32_t actor = 0, viewId = 0;
  uint32_t streamSeq = 0;
  int32_t eventSeq = 0;
  int64_t nextStream = 0, nextEvent = 0;
  uint64_t eventsSent = 0, eventsReceived = 0;
};

struct WorkerResult {
  std::vector<float> latencyMs;
  uint64_t received = 0;  // relayed messages that arrived during measuring
  uint64_t bytes = 0;
  uint64_t eventsSent = 0, eventsReceived = 0;
};

template <class M>
void SendTo(ENetPeer* peer, const M& m, uint8_t channel, std::vector<uint8_t>& scratch) {
  Encode(m, scratch);
  uint32_t flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
  enet_peer_send(peer, channel, enet_packet_create(scratch.data(), scratch.size(), flags));
}

void Worker(const Options& opt, Shared& shared, int first, int count, WorkerResult& out) {
  ENetHost* host = enet_host_create(nullptr, static_cast<size_t>(count), kChannelCount, 0, 0);
  if (!host) {
    std::cerr << "loadtest: cannot create a client host\n";
    return;
  }
  ENetAddress addr{};
  enet_address_set_host(&addr, opt.host.c_str());
  addr.port = static_cast<uint16_t>(opt.port);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 8 * 1024 * 1024);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 8 * 1024 * 1024);
  std::vector<Player> players(static_cast<size_t>(count));
  std::mt19937 rng(static_cast<uint32_t>(first + 1));
  for (int i = 0; i < count; ++i) {
    players[static_cast<size_t>(i)].index = first + i;
    players[static_cast<size_t>(i)].room = (first + i) / opt.players;
  }
  std::vector<uint8_t> scratch;
  bool wasMeasuring = false;
  int connectedSoFar = 0;
  int64_t nextConnect = 0;
  while (!shared.stop.load()) {
    // Players arrive a few at a time, as they would, not all in one burst.
    if (connectedSoFar < count && NowNs() >= nextConnect) {
      for (int k = 0; k < 10 && connectedSoFar < count; ++k, ++connectedSoFar) {
        Player& p = players[static_cast<size_t>(connectedSoFar)];
        p.peer = enet_host_connect(host, &addr, kChannelCount, 0);
        p.peer->data = &p;
      }
      nextConnect = NowNs() + 10'000'000;
    }
    ENetEvent ev;
    int r = enet_host_service(host, &ev, 1);
    bool measuring = shared.measuring.load();
    if (measuring && !wasMeasuring) host->totalReceivedData = 0;
    wasMeasuring = measuring;
    while (r > 0) {
      Player& p = *static_cast<Player*>(ev.peer->data);
      if (ev.type == ENET_EVENT_TYPE_CONNECT) {
        HelloMsg hello;
        hello.appId = "orvane-loadtest";
        hello.gameVersion = "load";
        hello.nickname = "bot" + std::to_string(p.index);
        SendTo(p.peer, hello, kReliableChannel, scratch);
      } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        const uint8_t* d = ev.packet->data;
        size_t n = ev.packet->dataLength;
        const char* why = nullptr;
        int64_t now = NowNs();
        switch (static_cast<MessageId>(PeekId(d, n))) {
          case MessageId::Welcome: {
            CreateRoomMsg create;
            create.name = "load-" + std::to_string(p.room);
            create.options.maxPlayers = static_cast<uint8_t>(opt.players);
            create.joinIfExists = true;
            SendTo(p.peer, create, kReliableChannel, scratch);
            break;
          }
          case MessageId::RoomJoined: {
            RoomJoinedMsg m;
            if (!Decode(d, n, m, &why)) break;
            p.actor = m.localActor;
            p.inRoom = true;
            if (p.actor < 64)
              shared.actorToPlayer[static_cast<size_t>(p.room * 64 + p.actor)] = p.index;
            SendTo(p.peer, InstantiateMsg{"0", Vector3(), Quaternion::identity(), {}},
                   kReliableChannel, scratch);
            p.viewId = p.actor * kFirstInstantiatedView + 1;
            int64_t offset = std::uniform_int_distribution<int64_t>(0, 100'000'000)(rng);
            p.nextStream = now + offset;
            p.nextEvent = now + offset * 10;
            ++shared.joined;
            break;
          }
          case MessageId::StreamData: {
            StreamDataMsg m;
            if (!measuring || !Decode(d, n, m, &why) || m.sender <= 0 || m.sender >= 64) break;
            int32_t from = shared.actorToPlayer[static_cast<size_t>(p.room * 64 + m.sender)];
            if (from < 0) break;
            int64_t sent =
                shared.streamSent[static_cast<size_t>(from) * kStreamSlots + m.seq % kStreamSlots];
            if (sent > 0) out.latencyMs.push_back(static_cast<float>((now - sent) / 1e6));
            ++out.received;
            break;
          }
          case MessageId::EventReceived: {
            EventReceivedMsg m;
            if (!Decode(d, n, m, &why) || m.payload.empty() || m.sender <= 0 || m.sender >= 64)
              break;
            int32_t seq = m.payload[0].AsInt(-1);
            if (seq < 0) break;  // sent before measuring
            int32_t from = shared.actorToPlayer[static_cast<size_t>(p.room * 64 + m.sender)];
            if (from < 0) break;
            int64_t sent =
                shared.eventSent[static_cast<size_t>(from) * kEventSlots + seq % kEventSlots];
            if (sent > 0) out.latencyMs.push_back(static_cast<float>((now - sent) / 1e6));
            ++p.eventsReceived;
            if (measuring) ++out.received;
            break;
          }
          default:
            break;
        }
        enet_packet_destroy(ev.packet);
      } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
        std::cerr << "loadtest: player " << p.index << " was disconnected\n";
        p.inRoom = false;
      }
      r = enet_host_check_events(host, &ev);
    }
    if (shared.sending.load()) {
      int64_t now = NowNs();
      for (Player& p : players) {
        if (!p.inRoom) continue;
        if (now >= p.nextStream) {
          p.nextStream += 100'000'000;  // 10 Hz
          // The nine motion values of a car, as the game writes them.
          NetStream s = NetStream::ForWriting();
          s.SendNext(0.8f);
          s.SendNext(0.0f);
          s.SendNext(-0.2f);
          s.SendNext(0.0f);
          s.SendNext(int32_t{3});
          s.SendNext(int32_t{1});
          s.SendNext(Vector3(10.0f, 0.5f, float(p.streamSeq)));
          s.SendNext(Quaternion::identity());
          s.SendNext(Vector3(0, 0, 12.0f));
          StreamMsg m{p.viewId, ++p.streamSeq, s.bytes()};
          shared.streamSent[static_cast<size_t>(p.index) * kStreamSlots + m.seq % kStreamSlots] =
              now;
          SendTo(p.peer, m, kStreamChannel, scratch);
        }
        if (now >= p.nextEvent) {
          p.nextEvent += 1'000'000'000;  // 1 Hz
          int32_t seq = p.eventSeq++;
          shared.eventSent[static_cast<size_t>(p.index) * kEventSlots + seq % kEventSlots] = now;
          SendTo(p.peer, RaiseEventMsg{1, false, {NetValue(seq)}}, kReliableChannel, scratch);
          ++p.eventsSent;
        }
      }
    }
    enet_host_flush(host);
  }
  out.bytes = host->totalReceivedData;
  for (const Player& p : players) {
    out.eventsSent += p.eventsSent;
    out.eventsReceived += p.eventsReceived;
    if (p.peer) enet_peer_disconnect_now(p.peer, 0);
  }
  enet_host_flush(host);
  enet_host_destroy(host);
}

// utime + stime of a process or thread, in seconds; negative when unreadable.
double CpuSeconds(const std::string& statPath) {
  std::ifstream f(statPath);
  std::string line;
  if (!std::getline(f, line)) return -1;
  size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

float Percentile(std::vector<float>& v, double q) {
  if (v.empty()) return 0;
  size_t k = static_cast<size_t>(q * double(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

int Usage(const std::string& why) {
  std::cerr << "orvane-loadtest: " << why << "\n"
            << "usage: orvane-loadtest [--server HOST:PORT] [--server-pid PID] --rooms R "
               "--players P --seconds S [--threads T] [--send-interval MS] [--round-us US] "
               "[--server-core C]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return Usage("missing value after " + arg);
    std::string v = argv[++i];
    try {
      if (arg == "--server") {
        size_t colon = v.rfind(':');
        if (colon == std::string::npos) return Usage("--server takes HOST:PORT");
        opt.host = v.substr(0, colon);
        opt.port = std::stoi(v.substr(colon + 1));
      } else if (arg == "--server-pid") {
        opt.serverPid = std::stol(v);
      } else if (arg == "--rooms") {
        opt.rooms = std::stoi(v);
      } else if (arg == "--players") {
        opt.players = std::stoi(v);
      } else if (arg == "--seconds") {
        opt.seconds = std::stod(v);
      } else if (arg == "--threads") {
        opt.threads = std::stoi(v);
      } else if (arg == "--round-us") {
        opt.roundUs = std::stoi(v);
        if (opt.roundUs < 0 || opt.roundUs > 20000) return Usage("--round-us 0..20000");
      } else if (arg == "--server-core") {
        opt.serverCore = std::stoi(v);
      } else if (arg == "--send-interval") {
        opt.sendIntervalMs = std::stoi(v);
        if (opt.sendIntervalMs < 0 || opt.sendIntervalMs > 100) return Usage("--send-interval 0..100");
      } else {
        return Usage("unknown option " + arg);
      }
    } catch (const std::exception&) {
      return Usage("bad value for " + arg);
    }
  }
  // Loopback only: this tool floods whatever it points at.
  if (opt.host != "127.0.0.1" && opt.host != "localhost")
    return Usage("only a server on loopback (127.0.0.1) may be loaded");
  if (opt.rooms < 1 || opt.players < 1 || opt.players > 32 || opt.threads < 1 || opt.threads > 64)
    return Usage("rooms >= 1, players 1..32, threads 1..64");
  if (opt.seconds <= 0 || opt.seconds > kMaxSeconds) return Usage("seconds 0..300");
  int total = opt.rooms * opt.players;
  if (total > 4095) return Usage("at most 4095 players (one ENet host's peer limit)");
  opt.threads = std::min(opt.threads, total);

  orv::net::EnsureEnet();
  orv::Debug::SetQuiet(true);  // the server's per-player lines would drown the report
  std::unique_ptr<orv::server::RoomServer> server;
  std::atomic<long> serverTid{0};
  std::thread serverThread;
  if (opt.port == 0) {
    server = std::make_unique<orv::server::RoomServer>();
    orv::server::ServerConfig config;
    config.port = 0;
    config.bindAddress = "127.0.0.1";
    config.maxPlayersPerRoom = static_cast<uint8_t>(std::max(opt.players, 6));
    // Every simulated player comes from 127.0.0.1.
    config.maxConnectionsPerAddress = config.maxConnections;
    config.reservedConnections = 0;
    if (opt.roundUs >= 0) config.tickUs = static_cast<uint32_t>(opt.roundUs);
    if (opt.sendIntervalMs >= 0) config.sendIntervalMs = static_cast<uint32_t>(opt.sendIntervalMs);
    if (!server->Start(config)) return 1;
    opt.port = server->port();
    serverThread = std::thread([&] {
      serverTid = static_cast<long>(syscall(SYS_gettid));
      if (opt.serverCore >= 0) {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        CPU_SET(opt.serverCore, &cores);
        if (sched_setaffinity(0, sizeof cores, &cores) != 0)
          std::cerr << "loadtest: cannot pin the server to core " << opt.serverCore << "\n";
      }
      server->Run();
    });
  }
  std::string statPath;
  if (opt.serverPid > 0)
    statPath = "/proc/" + std::to_string(opt.serverPid) + "/stat";
  else if (server) {
    while (serverTid == 0) std::this_thread::yield();
    statPath = "/proc/self/task/" + std::to_string(serverTid.load()) + "/stat";
  }

  Shared shared(opt.rooms, opt.players);
  std::vector<WorkerResult> results(static_cast<size_t>(opt.threads));
  std::vector<std::thread> workers;
  int per = (total + opt.threads - 1) / opt.threads;
  for (int t = 0, first = 0; t < opt.threads && first < total; ++t, first += per) {
    workers.emplace_back(Worker, std::cref(opt), std::ref(shared), first,
                         std::min(per, total - first), std::ref(results[static_cast<size_t>(t)]));
  }
  auto joinDeadline = Clock::now() + std::chrono::seconds(60);
  while (shared.joined < total && Clock::now() < joinDeadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::cerr << "loadtest: " << shared.joined << " of " << total << " players in " << opt.rooms
            << " rooms\n";

  // Warm up for a second, then measure.
  shared.sending = true;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  double cpu0 = statPath.empty() ? -1 : CpuSeconds(statPath);
  orv::server::ServerStats stats0 = server ? server->stats() : orv::server::ServerStats{};
  auto t0 = Clock::now();
  shared.measuring = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(opt.seconds));
  shared.measuring = false;
  double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  double cpu1 = statPath.empty() ? -1 : CpuSeconds(statPath);
  orv::server::ServerStats stats1 = server ? server->stats() : orv::server::ServerStats{};
  shared.sending = false;
  std::this_thread::sleep_for(std::chrono::seconds(2));  // let reliable traffic drain
  shared.stop = true;
  for (auto& w : workers) w.join();
  if (server) {
    server->Stop();
    serverThread.join();
  }

  std::vector<float> lat;
  uint64_t received = 0, bytes = 0, sent = 0, got = 0;
  for (WorkerResult& r : results) {
    lat.insert(lat.end(), r.latencyMs.begin(), r.latencyMs.end());
    received += r.received;
    bytes += r.bytes;
    sent += r.eventsSent;
    got += r.eventsReceived;
  }
  // Every event goes to the other players of its room.
  int64_t expected = static_cast<int64_t>(sent) * (opt.players - 1);
  int64_t lost = std::max<int64_t>(0, expected - static_cast<int64_t>(got));
  double cpuPct = cpu0 >= 0 && cpu1 >= 0 ? 100.0 * (cpu1 - cpu0) / wall : -1;
  // Messages per datagram the server sent while measuring (its acknowledgements
  // and pings count as datagrams too); only known for a server in this process.
  std::string perDatagram = "null", datagramsPerS = "null";
  if (server && stats1.datagramsSent > stats0.datagramsSent) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f",
                  double(stats1.relayed - stats0.relayed) /
                      double(stats1.datagramsSent - stats0.datagramsSent));
    perDatagram = buf;
    std::snprintf(buf, sizeof buf, "%.0f",
                  double(stats1.datagramsSent - stats0.datagramsSent) / wall);
    datagramsPerS = buf;
  }
  char json[768];
  std::snprintf(json, sizeof json,
                "{\"players\": %d, \"rooms\": %d, \"joined\": %d, \"seconds\": %.1f, "
                "\"relayed_per_s\": %.0f, \"p50_ms\": %.3f, \"p99_ms\": %.3f, "
                "\"reliable_deliveries\": %llu, \"reliable_lost\": %lld, \"server_cpu_pct\": %s, "
                "\"bytes_per_player_s\": %.0f, \"messages_per_datagram\": %s, "
                "\"datagrams_out_per_s\": %s}",
                total, opt.rooms, shared.joined.load(), wall, double(received) / wall,
                Percentile(lat, 0.50), Percentile(lat, 0.99),
                static_cast<unsigned long long>(expected), static_cast<long long>(lost),
                cpuPct >= 0 ? std::to_string(cpuPct).c_str() : "null",
                double(bytes) / total / wall, perDatagram.c_str(), datagramsPerS.c_str());
  std::cout << json << std::endl;
  return lost == 0 && shared.joined == total ? 0 : 1;
}
