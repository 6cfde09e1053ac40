#pragma once
// The room server: lobbies, rooms and relaying over ENet. It runs in the
// orvane-server executable and, when no server is configured, embedded in
// the game on a background thread. No ENet in this header.
#include <cstdint>
#include <memory>
#include <string>

namespace orv::server {

// Every limit below holds by construction: what one peer can make the
// server keep or queue is counted in bytes and refused, or the peer dropped,
// before a budget is passed.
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
  double bytesPerSecond = 64 * 1024;  // received per connection; 0 turns the limit off
  double byteBurst = 512 * 1024;
  uint32_t lobbyUpdateMs = 100;  // room-list deltas are batched this long
  // Shortest time between transport rounds. Every round costs ENet a sweep
  // over all its peer slots; since a round reads the socket until empty and
  // sends wait for the send interval anyway, rounds can be this far apart.
  uint32_t tickUs = 4000;
  // Each peer's outgoing messages are gathered this long and leave together,
  // so ENet packs them into as few datagrams as it can. Datagrams, not
  // messages, are what a busy server pays for. 20 ms adds at most one
  // physics step and a bit to a relay (a tenth of the 100 ms between two of
  // a car's motion updates, well inside what the receiver interpolates over),
  // while a peer in a full room at 10 Hz gets a message about every 20 ms.
  // 0 sends at the end of every round, as soon as it can.
  uint32_t sendIntervalMs = 20;

  // Connection slots.
  uint32_t helloTimeoutMs = 5000;     // a connection that does not say hello is dropped
  size_t maxConnectionsPerAddress = 8;  // one IP address's share of the slots
  // Slots only an address holding none yet may take, so a player can still
  // connect while one address holds many.
  size_t reservedConnections = 64;

  // Memory.
  size_t maxQueuedBytesPerPeer = 4 * 1024 * 1024;  // waiting to go out to one peer
  size_t maxQueuedBytes = 96 * 1024 * 1024;    // to all peers together
  size_t maxRoomCacheBytes = 2 * 1024 * 1024;  // one room's objects and cached events
  // Everything kept for players and rooms: properties, objects, cached events.
  size_t maxHeldBytes = 128 * 1024 * 1024;
};

struct ServerStats {
  uint64_t connections = 0;  // currently connected
  uint64_t rooms = 0;
  uint64_t received = 0;  // messages
  uint64_t relayed = 0;   // messages sent to clients, one per receiver
  uint64_t malformed = 0;
  uint64_t rateLimited = 0;  // over the message or the byte rate
  uint64_t refusedConnections = 0;  // over a slot cap
  uint64_t helloTimeouts = 0;
  uint64_t droppedSlow = 0;  // peers dropped for a queue over budget
  uint64_t queuedBytes = 0, peakQueuedBytes = 0;  // waiting to go out, all peers
  uint64_t peakPeerQueuedBytes = 0;               // the most one peer ever had waiting
  uint64_t heldBytes = 0, peakHeldBytes = 0;      // kept for players and rooms
  uint64_t datagramsSent = 0, datagramsReceived = 0;  // on the socket, ENet's own included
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
