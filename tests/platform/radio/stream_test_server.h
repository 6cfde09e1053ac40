#pragma once
// A small HTTP server on loopback for the radio tests: each path serves a
// list of byte blocks once or round and round (an endless station), with a
// content type or an error status. One thread accepts, one thread serves each
// connection; the destructor ends them all.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orv::radiotest {

struct StreamRoute {
  int status = 200;
  std::string contentType = "audio/mpeg";
  std::vector<std::vector<std::uint8_t>> blocks;  // sent in order
  bool loop = true;                               // then again, until the client leaves
  int pauseMs = 0;                                // after each block: a station that trickles
};

class StreamTestServer {
 public:
  StreamTestServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listen_, 16) != 0)
      throw std::runtime_error("test server: cannot listen on loopback");
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~StreamTestServer() {
    stop_ = true;
    acceptor_.join();
    std::vector<std::thread> conns;
    {
      std::lock_guard lock(mutex_);
      conns.swap(connections_);
    }
    for (auto& t : conns) t.join();
    close(listen_);
  }
  StreamTestServer(const StreamTestServer&) = delete;
  StreamTestServer& operator=(const StreamTestServer&) = delete;

  void Route(const std::string& path, StreamRoute route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::make_shared<StreamRoute>(std::move(route));
  }
  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Connections being served right now.
  int openConnections() const { return open_.load(); }
  int requests() const { return requests_.load(); }

  // A loopback port nobody listens on (bound, read, released).
  static int ClosedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
  }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      ++open_;
      connections_.emplace_back([this, fd] {
        Serve(fd);
        close(fd);
        --open_;
      });
    }
  }

  // Waits until fd is ready for `events`, checking for the end now and then.
  bool Wait(int fd, short events) {
    while (!stop_) {
      pollfd p{fd, events, 0};
      int r = poll(&p, 1, 20);
      if (r > 0) return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0 || (p.revents & events);
      if (r < 0) return false;
    }
    return false;
  }

  bool SendAll(int fd, const std::uint8_t* data, size_t n) {
    while (n > 0) {
      if (!Wait(fd, POLLOUT)) return false;
      ssize_t k = send(fd, data, n, MSG_NOSIGNAL);
      if (k <= 0) return false;
      data += k;
      n -= static_cast<size_t>(k);
    }
    return true;
  }
  bool SendText(int fd, const std::string& s) {
    return SendAll(fd, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  }

  void Serve(int fd) {
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      if (!Wait(fd, POLLIN)) return;
      ssize_t k = recv(fd, buf, sizeof buf, 0);
      if (k <= 0) return;
      request.append(buf, static_cast<size_t>(k));
    }
    ++requests_;
    std::string path;
    if (auto sp = request.find(' '); sp != std::string::npos)
      path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    std::shared_ptr<StreamRoute> route;
    {
      std::lock_guard lock(mutex_);
      if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    if (!route) {
      SendText(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    if (route->status != 200) {
      SendText(fd, "HTTP/1.1 " + std::to_string(route->status) +
                       " Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    if (!SendText(fd, "HTTP/1.1 200 OK\r\nContent-Type: " + route->contentType +
                          "\r\nConnection: close\r\n\r\n"))
      return;
    do {
      for (const auto& block : route->blocks) {
        if (!SendAll(fd, block.data(), block.size())) return;
        for (int waited = 0; waited < route->pauseMs && !stop_; waited += 10)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    } while (route->loop && !stop_);
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> open_{0};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::map<std::string, std::shared_ptr<StreamRoute>> routes_;
};

}  // namespace orv::radiotest
