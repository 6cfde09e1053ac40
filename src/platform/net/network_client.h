#pragma once
// The game's connection to a room server (see server/room_server.h).
//
// Contract:
// - Call Service() once per frame on the main thread. It sends and receives,
//   and every callback in callbacks() runs from inside it.
// - Operations only queue requests; their outcome arrives as callbacks.
// - Reads (room name, players, ...) reflect what Service() last applied.
// ENet stays behind the pimpl; this header is safe for game code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/net/messages.h"
#include "platform/net/network_callbacks.h"

namespace orv::net {

enum class ClientState : uint8_t {
  Disconnected,
  Connecting,      // transport handshake
  Authenticating,  // hello sent, waiting for the welcome
  ConnectedToMaster,
  InLobby,
  Joining,  // create/join request sent
  InRoom,
  Leaving,
  Disconnecting,
};

const char* ClientStateName(ClientState state);

struct ClientConfig {
  uint32_t connectTimeoutMs = 5000;
  uint32_t peerTimeoutMs = 10000;  // a silent server is given up after this
  // A create/join request without a complete room snapshot by then fails
  // with JoinError::JoinTimeout.
  uint32_t joinTimeoutMs = 10000;
  float sendRateHz = 10.0f;        // observation stream updates per second
};

class NetworkClient {
 public:
  explicit NetworkClient(ClientConfig config = {});
  ~NetworkClient();
  NetworkClient(const NetworkClient&) = delete;
  NetworkClient& operator=(const NetworkClient&) = delete;

  NetworkCallbacks& callbacks();

  // [Connection]
  // False (with a log line) when the host cannot be resolved or a connection
  // is already up; otherwise the outcome comes as onConnectedToMaster or
  // onDisconnected(DisconnectCause::ConnectFailed).
  bool Connect(const std::string& host, uint16_t port, const std::string& appId,
               const std::string& gameVersion, const std::string& nickname);
  void Disconnect();
  void Service();

  ClientState state() const;
  bool isConnected() const;          // the transport is up
  bool isConnectedAndReady() const;  // welcomed, not in the middle of a request
  bool inLobby() const;
  bool inRoom() const;
  const std::string& nickname() const;
  const std::string& bestRegion() const;
  int32_t playersOnMaster() const;
  int32_t playersInRooms() const;

  // [Lobby]
  bool JoinLobby(const std::string& name, uint8_t type = 0);
  bool LeaveLobby();

  // [Rooms] created rooms go into the lobby last joined (or the default one).
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options);
  bool JoinRoom(const std::string& name, const std::string& password = "");
  bool LeaveRoom();

  const std::string& roomName() const;
  uint8_t roomMaxPlayers() const;
  const Properties& roomProperties() const;
  std::vector<NetPlayer> players() const;       // in joining order
  std::vector<NetPlayer> otherPlayers() const;  // without the local player
  const NetPlayer* player(int32_t actorNumber) const;
  const NetPlayer* localPlayer() const;
  int32_t localActorNumber() const;
  int32_t masterActorNumber() const;
  bool isMasterClient() const;

  // [Players] merges into the local player's properties and publishes them
  // to the room (late joiners included). Outside a room they are kept and
  // published on joining.
  bool SetLocalPlayerProperties(const Properties& props);

  // [Scene] loads the scene for the whole room (master client); followers
  // with automatic sync load what the master set.
  void SetAutomaticallySyncScene(bool on);
  bool LoadLevel(const std::string& scene);
  float levelLoadingProgress() const;

  // [Objects] creates a networked object on every client (late joiners
  // included); removed everywhere when its owner leaves. Returns the view
  // (viewId 0 on failure); the caller builds its own copy at once.
  NetViewSpawn Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                           const NetValue::Array& data = {});
  bool Destroy(int32_t viewId);
  int32_t ViewOwner(int32_t viewId) const;  // 0 when unknown
  bool IsMine(int32_t viewId) const;

  // [Calls and events] sent reliably and delivered in the order sent.
  bool Rpc(int32_t viewId, const std::string& method, RpcTarget target, const NetValue::Array& args,
           int32_t targetActor = 0);
  bool RaiseEvent(uint8_t code, const NetValue::Array& payload, bool cacheInRoom);

  // Observation send rate (updates per second).
  void SetSendRate(float hz);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv::net
