#pragma once
// The game's one connection to the room service, pumped by the frame loop so
// every callback arrives on the main thread. With no server address set
// (--server HOST:PORT), connecting first starts a room server on loopback in
// the background, so online play works on one machine out of the box.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/callback_list.h"
#include "platform/core/engine.h"
#include "platform/net/network_client.h"

namespace orv {

namespace server {
class RoomServer;
}

class NetworkService : public FrameSystem {
 public:
  // Created on first use and added to the frame loop.
  static NetworkService& Get();
  static void Shutdown();
  // Raised by Shutdown before the client goes, so layers over it let go first.
  static CallbackList<>& onShutdown();

  // "host:port"; empty for the embedded server. Returns false for a bad address.
  static bool SetServerAddress(const std::string& hostPort);
  static const std::string& serverAddress();

  net::NetworkClient& client() { return *client_; }
  // Connects with the build's application id and game version.
  bool Connect(const std::string& nickname);
  // Whether the room server can be reached at all: always for the embedded
  // server or a loopback address, otherwise when the device has a network
  // interface up besides loopback. Tests may force the answer.
  static bool IsReachable();
  static void SetReachableOverride(std::optional<bool> reachable);
  // The embedded server's port, 0 when none runs.
  uint16_t embeddedPort() const;

  void PreUpdate() override;
  ~NetworkService() override;

 private:
  NetworkService();
  bool EnsureEmbeddedServer();
  std::unique_ptr<net::NetworkClient> client_;
  std::unique_ptr<server::RoomServer> server_;
};

// Build settings of the room service (application id, game version).
struct NetworkSettings {
  static const char* AppId();
  static const char* GameVersion();
};

}  // namespace orv
