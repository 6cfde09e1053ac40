#pragma once
// A loopback UDP relay between clients and the server that drops, delays and
// reorders a share of the datagrams, decided by a seeded random, so tests
// meet a bad network the same way on every run.
#include <atomic>
#include <cstdint>
#include <thread>

namespace orv::net::test {

class UdpProxy {
 public:
  struct Faults {
    double drop = 0.05;
    double delay = 0.05;    // held 5..40 ms
    double reorder = 0.05;  // overtaken by the next datagram of its flow
    uint32_t seed = 7;
  };

  UdpProxy(uint16_t serverPort, Faults faults);
  ~UdpProxy();
  UdpProxy(const UdpProxy&) = delete;
  UdpProxy& operator=(const UdpProxy&) = delete;

  uint16_t port() const { return port_; }
  uint64_t dropped() const { return dropped_; }
  uint64_t delayed() const { return delayed_; }
  uint64_t reordered() const { return reordered_; }
  uint64_t forwarded() const { return forwarded_; }

 private:
  void Loop();

  uint16_t serverPort_;
  Faults faults_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> dropped_{0}, delayed_{0}, reordered_{0}, forwarded_{0};
  std::thread thread_;
};

}  // namespace orv::net::test
