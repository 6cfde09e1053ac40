#pragma once
// The room server: lobbies, rooms and relaying over ENet. It runs in the
// orvane-server executable and, when no server is configured, embedded in
// the game on a background thread. No ENet in this header.
#include <cstdint>
#include <memory>
#include <string>

namespace orv::server {

struct ServerConfig {
  uint16_t port = 27015;  // 0: any free port (see RoomServer::port)
  std::string bindAddress = "0.0.0.0";
  std::string region = "eu";     // reported to clients as the best region
  std::string appId;             // empty: any application, each kept apart
  size_t maxConnections = 4095;  // one ENet host's limit
  uint8_t maxPlayersPerRoom = 16;
  size_t maxRooms = 5000;
  uint32_t peerTimeoutMs = 10000;  // a silent client is dropped after this
  double messagesPerSecond = 120;  // per connection; 0 turns the limit off
  double messageBurst = 240;
  uint32_t lobbyUpdateMs = 100;  // room-list deltas are batched this long
  uint32_t tickUs = 1000;        // shortest time between transport rounds
};

struct ServerStats {
  uint64_t connections = 0;  // currently connected
  uint64_t rooms = 0;
  uint64_t received = 0;  // messages
  uint64_t relayed = 0;   // messages sent to clients, one per receiver
  uint64_t malformed = 0;
  uint64_t rateLimited = 0;
};

class RoomServer {
 public:
  RoomServer();
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Binds the socket. False, with a log line, when it cannot.
  bool Start(const ServerConfig& config);
  // The bound port (the chosen one when config.port was 0).
  uint16_t port() const;
  // Serves until Stop(). Call from one thread only.
  void Run();
  // One round: waits up to timeoutMs for traffic, handles it, sends.
  void RunOnce(uint32_t timeoutMs);
  // Thread-safe: makes Run() return soon.
  void Stop();

  // Convenience for embedding: Start, then Run on a thread of its own.
  bool StartInBackground(const ServerConfig& config);
  // Stops and joins the background thread (also done by the destructor).
  void StopBackground();

  // Safe to read from any thread while serving.
  ServerStats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv::server
