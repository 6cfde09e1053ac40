#pragma once
// What an attack on the room server costs everybody else: the resident
// memory of this process (the server runs in it) and the latency a normal
// pair of players sees meanwhile, from addresses of their own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/raw_peer.h"

namespace orv::net::test {

// VmRSS of this process in bytes; 0 when unreadable.
inline size_t ResidentBytes() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  return 0;
}

class AttackWatch {
 public:
  using Clock = std::chrono::steady_clock;

  explicit AttackWatch(uint16_t port, const char* room = "probe")
      : a_(port, "127.0.0.2"), b_(port, "127.0.0.3"), rssBefore_(ResidentBytes()) {
    rssPeak_ = rssBefore_;
    for (RawPeer* p : {&a_, &b_}) {
      p->Send(HelloMsg{kProtocolVersion, "orvane-test", "1.0", "probe"});
      p->Send(CreateRoomMsg{room, {}, "", 0, true, ""});
      ready_ = p->Pump(3000, [p] { return p->Got(MessageId::RoomJoined); }) && ready_;
    }
  }

  bool ready() const { return ready_; }

  // One turn: a probe event every 10 ms, both probes serviced.
  void Step() {
    Clock::time_point now = Clock::now();
    if (now >= nextSend_) {
      sentAt_[seq_] = now;
      a_.Send(RaiseEventMsg{1, false, {NetValue(seq_)}});
      ++seq_;
      nextSend_ = now + std::chrono::milliseconds(10);  // under the message rate
    }
    a_.Poll();
    b_.Poll();
    Clock::time_point got = Clock::now();
    for (const auto& bytes : b_.received) {
      EventReceivedMsg e;
      const char* why = nullptr;
      if (!Decode(bytes.data(), bytes.size(), e, &why) || e.payload.empty()) continue;
      auto it = sentAt_.find(e.payload[0].AsInt(-1));
      if (it == sentAt_.end()) continue;
      latencyMs_.push_back(std::chrono::duration<double, std::milli>(got - it->second).count());
      sentAt_.erase(it);
    }
    b_.received.clear();
    if (now >= nextRss_) {
      rssPeak_ = std::max(rssPeak_, ResidentBytes());
      nextRss_ = now + std::chrono::milliseconds(20);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }

  // Steps for a while.
  void StepFor(double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) Step();
  }

  double rssGrowthMb() const { return double(rssPeak_ - std::min(rssPeak_, rssBefore_)) / 1e6; }
  size_t probeEvents() const { return latencyMs_.size(); }
  double latencyMs(double q) const {
    if (latencyMs_.empty()) return 0;
    std::vector<double> v = latencyMs_;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * double(v.size() - 1))];
  }

  // One line for the test log: what the attack cost.
  void Report(const char* attack) const {
    std::printf("[attack] %s: resident memory +%.1f MB, normal client p50 %.2f ms p99 %.2f ms "
                "(%zu events)\n",
                attack, rssGrowthMb(), latencyMs(0.5), latencyMs(0.99), latencyMs_.size());
  }

 private:
  RawPeer a_, b_;
  bool ready_ = true;
  size_t rssBefore_, rssPeak_;
  int32_t seq_ = 0;
  std::map<int32_t, Clock::time_point> sentAt_;
  std::vector<double> latencyMs_;
  Clock::time_point nextSend_{}, nextRss_{};
};

}  // namespace orv::net::test
