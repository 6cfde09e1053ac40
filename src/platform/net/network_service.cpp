#include "platform/net/network_service.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>

#include "platform/core/debug.h"
#include "server/room_server.h"

#ifndef ORV_NET_APP_ID
#define ORV_NET_APP_ID "orvane"
#endif
#ifndef ORV_NET_GAME_VERSION
#define ORV_NET_GAME_VERSION "1.0"
#endif

namespace orv {

namespace {
std::unique_ptr<NetworkService>& Instance() {
  static std::unique_ptr<NetworkService> s;
  return s;
}
std::string& Address() {
  static std::string a;
  return a;
}
std::optional<bool>& ReachableOverride() {
  static std::optional<bool> r;
  return r;
}
bool AnyInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: let the connection decide
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next)
    up = i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
}
}  // namespace

const char* NetworkSettings::AppId() { return ORV_NET_APP_ID; }
const char* NetworkSettings::GameVersion() { return ORV_NET_GAME_VERSION; }

NetworkService::NetworkService() : client_(std::make_unique<net::NetworkClient>()) {}

NetworkService::~NetworkService() {
  Engine::RemoveSystem(this);
  client_->Disconnect();
  client_.reset();
  if (server_) server_->StopBackground();
}

NetworkService& NetworkService::Get() {
  auto& s = Instance();
  if (!s) {
    s.reset(new NetworkService());
    Engine::AddSystem(s.get());
  }
  return *s;
}

CallbackList<>& NetworkService::onShutdown() {
  static CallbackList<> list;
  return list;
}

void NetworkService::Shutdown() {
  onShutdown().Raise();
  Instance().reset();
}

bool NetworkService::SetServerAddress(const std::string& hostPort) {
  if (hostPort.empty()) {
    Address().clear();
    return true;
  }
  size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  char* end = nullptr;
  long port = std::strtol(hostPort.c_str() + colon + 1, &end, 10);
  if (!end || *end || port <= 0 || port > 65535) return false;
  Address() = hostPort;
  return true;
}

const std::string& NetworkService::serverAddress() { return Address(); }

bool NetworkService::IsReachable() {
  if (ReachableOverride()) return *ReachableOverride();
  const std::string& a = Address();
  if (a.empty()) return true;
  std::string host = a.substr(0, a.rfind(':'));
  if (host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1") return true;
  return AnyInterfaceUp();
}

void NetworkService::SetReachableOverride(std::optional<bool> reachable) {
  ReachableOverride() = reachable;
}

uint16_t NetworkService::embeddedPort() const { return server_ ? server_->port() : 0; }

bool NetworkService::EnsureEmbeddedServer() {
  if (server_) return true;
  server_ = std::make_unique<server::RoomServer>();
  server::ServerConfig cfg;
  cfg.port = 0;
  cfg.bindAddress = "127.0.0.1";
  cfg.appId = NetworkSettings::AppId();
  if (!server_->StartInBackground(cfg)) {
    Debug::LogError("could not start the local room server");
    server_.reset();
    return false;
  }
  Debug::Log("local room server on 127.0.0.1:" + std::to_string(server_->port()));
  return true;
}

bool NetworkService::Connect(const std::string& nickname) {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  if (Address().empty()) {
    if (!EnsureEmbeddedServer()) return false;
    port = server_->port();
  } else {
    size_t colon = Address().rfind(':');
    host = Address().substr(0, colon);
    port = static_cast<uint16_t>(std::atoi(Address().c_str() + colon + 1));
  }
  return client_->Connect(host, port, NetworkSettings::AppId(), NetworkSettings::GameVersion(),
                          nickname);
}

void NetworkService::PreUpdate() { client_->Service(); }

}  // namespace orv
