#include "platform/net/udp_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace orv::net::test {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

int BoundSocket() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = Loopback(0);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return fd;
}

}  // namespace

UdpProxy::UdpProxy(uint16_t serverPort, Faults faults) : serverPort_(serverPort), faults_(faults) {
  listenFd_ = BoundSocket();
  sockaddr_in a{};
  socklen_t len = sizeof a;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Loop(); });
}

UdpProxy::~UdpProxy() {
  stop_ = true;
  thread_.join();
  close(listenFd_);
}

void UdpProxy::Loop() {
  struct Flow {
    sockaddr_in client;
    int upstream;  // our socket towards the server for this client
  };
  struct Datagram {
    std::vector<uint8_t> bytes;
    int fd;
    std::optional<sockaddr_in> to;  // unset: fd is connected
    Clock::time_point due;
  };
  std::map<uint16_t, Flow> flows;  // by the client's port
  std::vector<Datagram> delayed;
  std::map<std::pair<int, int>, Datagram> heldForReorder;  // by (flow, direction)
  std::mt19937 rng(faults_.seed);
  std::uniform_real_distribution<double> coin(0, 1);
  std::uniform_int_distribution<int> delayMs(5, 40);

  auto forward = [&](const Datagram& d) {
    if (d.to) {
      sendto(d.fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&*d.to),
             sizeof *d.to);
    } else {
      ::send(d.fd, d.bytes.data(), d.bytes.size(), 0);
    }
    ++forwarded_;
  };
  auto route = [&](Datagram d, std::pair<int, int> flowKey) {
    double r = coin(rng);
    if (r < faults_.drop) {
      ++dropped_;
      return;
    }
    if (r < faults_.drop + faults_.delay) {
      ++delayed_;
      d.due = Clock::now() + std::chrono::milliseconds(delayMs(rng));
      delayed.push_back(std::move(d));
      return;
    }
    auto held = heldForReorder.find(flowKey);
    if (r < faults_.drop + faults_.delay + faults_.reorder && held == heldForReorder.end()) {
      ++reordered_;
      d.due = Clock::now() + std::chrono::milliseconds(50);
      heldForReorder.emplace(flowKey, std::move(d));
      return;
    }
    forward(d);
    if (held != heldForReorder.end()) {  // the held one goes right after
      forward(held->second);
      heldForReorder.erase(held);
    }
  };

  std::vector<uint8_t> buf(65536);
  while (!stop_) {
    std::vector<pollfd> fds = {{listenFd_, POLLIN, 0}};
    for (auto& [port, f] : flows) fds.push_back({f.upstream, POLLIN, 0});
    poll(fds.data(), fds.size(), 1);
    for (const pollfd& p : fds) {
      if (!(p.revents & POLLIN)) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n =
          recvfrom(p.fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) continue;
      Datagram d{std::vector<uint8_t>(buf.begin(), buf.begin() + n), -1, std::nullopt, {}};
      if (p.fd == listenFd_) {
        uint16_t clientPort = ntohs(from.sin_port);
        auto it = flows.find(clientPort);
        if (it == flows.end()) {
          int up = BoundSocket();
          sockaddr_in server = Loopback(serverPort_);
          connect(up, reinterpret_cast<sockaddr*>(&server), sizeof server);
          it = flows.emplace(clientPort, Flow{from, up}).first;
        }
        d.fd = it->second.upstream;
        route(std::move(d), {clientPort, 0});
      } else {
        for (auto& [clientPort, f] : flows) {
          if (f.upstream != p.fd) continue;
          d.fd = listenFd_;
          d.to = f.client;
          route(std::move(d), {clientPort, 1});
          break;
        }
      }
    }
    Clock::time_point now = Clock::now();
    for (size_t i = 0; i < delayed.size();) {
      if (delayed[i].due <= now) {
        forward(delayed[i]);
        delayed.erase(delayed.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    for (auto it = heldForReorder.begin(); it != heldForReorder.end();) {
      if (it->second.due <= now) {
        forward(it->second);
        it = heldForReorder.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& [port, f] : flows) close(f.upstream);
}

}  // namespace orv::net::test
