#include "platform/net/network_client.h"

#include <enet/enet.h>

#include <chrono>
#include <map>
#include <optional>

#include "platform/core/debug.h"
#include "platform/net/enet_init.h"

namespace orv::net {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected:
      return "Disconnected";
    case ClientState::Connecting:
      return "Connecting";
    case ClientState::Authenticating:
      return "Authenticating";
    case ClientState::ConnectedToMaster:
      return "ConnectedToMaster";
    case ClientState::InLobby:
      return "InLobby";
    case ClientState::Joining:
      return "Joining";
    case ClientState::InRoom:
      return "InRoom";
    case ClientState::Leaving:
      return "Leaving";
    case ClientState::Disconnecting:
      return "Disconnecting";
  }
  return "?";
}

struct NetworkClient::Impl {
  ClientConfig config;
  NetworkCallbacks cb;
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  ClientState state = ClientState::Disconnected;
  bool wasWelcomed = false;
  std::optional<DisconnectCause> disconnectCause;  // known before the transport drops
  Clock::time_point disconnectDeadline;
  Clock::time_point joinDeadline;
  // A snapshot whose players come in more than one message.
  std::optional<RoomJoinedMsg> partialSnapshot;

  std::string appId, gameVersion, nickname, userId;
  std::string region;
  int32_t playersOnMaster = 0, playersInRooms = 0;
  std::string lobbyName;
  uint8_t lobbyType = 0;
  bool inLobby = false;

  // Room state.
  std::string roomName, scene, loadingScene;
  uint8_t maxPlayers = 0;
  Properties roomProps;
  std::map<int32_t, NetPlayer> players;
  int32_t localActor = 0, masterActor = 0;
  Properties localProps;  // kept across rooms
  std::map<int32_t, int32_t> viewOwners;
  std::vector<int32_t> myViews;
  int32_t nextViewSerial = 1;
  bool autoSyncScene = false;
  bool loadRequested = false;

  // Streams: outgoing sequence per own view, incoming latest per view.
  std::map<int32_t, uint32_t> sendSeq;
  std::map<int32_t, uint32_t> appliedSeq;
  std::map<int32_t, StreamDataMsg> pendingStreams;
  Clock::time_point nextStreamSend;

  std::vector<uint8_t> scratch;

  ~Impl() { DropTransport(); }

  void DropTransport() {
    if (peer) enet_peer_reset(peer);
    peer = nullptr;
    if (host) enet_host_destroy(host);
    host = nullptr;
  }

  void ResetRoom() {
    roomName.clear();
    scene.clear();
    maxPlayers = 0;
    roomProps.clear();
    players.clear();
    localActor = masterActor = 0;
    viewOwners.clear();
    myViews.clear();
    sendSeq.clear();
    appliedSeq.clear();
    pendingStreams.clear();
  }

  template <class M>
  bool Send(const M& m, uint8_t channel = kReliableChannel) {
    if (!peer || (state == ClientState::Connecting)) return false;
    if (!Encode(m, scratch)) {
      Debug::LogError("net: message " + std::to_string(static_cast<int>(M::kId)) +
                      " exceeds a size limit; not sent");
      return false;
    }
    uint32_t flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* p = enet_packet_create(scratch.data(), scratch.size(), flags);
    if (enet_peer_send(peer, channel, p) != 0) {
      enet_packet_destroy(p);
      return false;
    }
    return true;
  }

  bool Welcomed() const {
    return state != ClientState::Disconnected && state != ClientState::Connecting &&
           state != ClientState::Authenticating && state != ClientState::Disconnecting;
  }

  void FinishDisconnect(DisconnectCause cause) {
    DropTransport();
    bool hadRoom = !roomName.empty();
    ResetRoom();
    inLobby = false;
    state = ClientState::Disconnected;
    wasWelcomed = false;
    disconnectCause.reset();
    if (hadRoom && cb.onLeftRoom) cb.onLeftRoom();
    if (cb.onDisconnected) cb.onDisconnected(cause);
  }

  void HandlePacket(const uint8_t* data, size_t size);
  void HandleRoomJoined(const RoomJoinedMsg& m);
  void StartJoining() {
    state = ClientState::Joining;
    partialSnapshot.reset();
    joinDeadline = Clock::now() + std::chrono::milliseconds(config.joinTimeoutMs);
  }
  void CheckJoinTimeout() {
    if (state != ClientState::Joining || Clock::now() < joinDeadline) return;
    partialSnapshot.reset();
    state = inLobby ? ClientState::InLobby : ClientState::ConnectedToMaster;
    const char* why = "The server sent no room in time";
    Debug::LogWarning(std::string("net: ") + why);
    if (cb.onJoinRoomFailed) cb.onJoinRoomFailed(static_cast<int16_t>(JoinError::JoinTimeout), why);
  }
  void StartSceneLoad(const std::string& name) {
    loadingScene = name;
    loadRequested = true;
    if (cb.onLoadScene) cb.onLoadScene(name);
  }
  void SendStreams();
  void DeliverStreams();

  bool Create(const std::string& name, const RoomOptions& options, bool joinIfExists) {
    if (state != ClientState::ConnectedToMaster && state != ClientState::InLobby) {
      Debug::LogWarning(std::string("net: cannot create a room while ") + ClientStateName(state));
      return false;
    }
    CreateRoomMsg m;
    m.name = name;
    m.options = options;
    m.lobbyName = lobbyName;
    m.lobbyType = lobbyType;
    m.joinIfExists = joinIfExists;
    if (!Send(m)) return false;
    StartJoining();
    return true;
  }
};

NetworkClient::NetworkClient(ClientConfig config) : impl_(std::make_unique<Impl>()) {
  impl_->config = config;
}

NetworkClient::~NetworkClient() {
  if (impl_->peer) {
    enet_peer_disconnect_now(impl_->peer, 0);
    impl_->peer = nullptr;
  }
}

NetworkCallbacks& NetworkClient::callbacks() { return impl_->cb; }

bool NetworkClient::Connect(const std::string& host, uint16_t port, const std::string& appId,
                            const std::string& gameVersion, const std::string& nickname) {
  Impl& d = *impl_;
  if (d.state != ClientState::Disconnected) {
    Debug::LogWarning("net: Connect ignored, the client is " +
                      std::string(ClientStateName(d.state)));
    return false;
  }
  EnsureEnet();
  ENetAddress addr{};
  if (enet_address_set_host(&addr, host.c_str()) != 0) {
    Debug::LogWarning("net: cannot resolve server host '" + host + "'");
    return false;
  }
  addr.port = port;
  d.host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (!d.host) {
    Debug::LogError("net: cannot create a client socket");
    return false;
  }
  d.host->maximumPacketSize = kMaxMessageBytes;
  d.peer = enet_host_connect(d.host, &addr, kChannelCount, 0);
  if (!d.peer) {
    d.DropTransport();
    Debug::LogError("net: no peer for the connection");
    return false;
  }
  enet_peer_timeout(d.peer, 0, d.config.connectTimeoutMs, d.config.connectTimeoutMs);
  d.appId = appId;
  d.gameVersion = gameVersion;
  d.nickname = nickname;
  d.state = ClientState::Connecting;
  return true;
}

void NetworkClient::Disconnect() {
  Impl& d = *impl_;
  if (d.state == ClientState::Disconnected || d.state == ClientState::Disconnecting) return;
  if (!d.peer || d.state == ClientState::Connecting) {
    d.disconnectCause = DisconnectCause::ClientDisconnect;
    if (d.peer) enet_peer_reset(d.peer);
    d.peer = nullptr;
    d.state = ClientState::Disconnecting;
    d.disconnectDeadline = Clock::now();
    return;
  }
  // Graceful: whatever is queued (a leave, say) still goes out first.
  enet_peer_disconnect_later(d.peer, 0);
  d.disconnectCause = DisconnectCause::ClientDisconnect;
  d.state = ClientState::Disconnecting;
  d.disconnectDeadline = Clock::now() + std::chrono::seconds(1);
}

void NetworkClient::Service() {
  Impl& d = *impl_;
  if (d.state == ClientState::Disconnected) return;
  if (!d.host) {
    d.FinishDisconnect(d.disconnectCause.value_or(DisconnectCause::ClientDisconnect));
    return;
  }
  ENetEvent ev;
  // Bounded so one Service() never spins on a flood.
  for (int i = 0; i < 4096 && d.host && enet_host_service(d.host, &ev, 0) > 0; ++i) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        enet_peer_timeout(d.peer, 0, d.config.peerTimeoutMs / 2, d.config.peerTimeoutMs);
        d.state = ClientState::Authenticating;
        HelloMsg hello;
        hello.appId = d.appId;
        hello.gameVersion = d.gameVersion;
        hello.nickname = d.nickname;
        d.Send(hello);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE:
        d.HandlePacket(ev.packet->data, ev.packet->dataLength);
        enet_packet_destroy(ev.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: {
        d.peer = nullptr;
        DisconnectCause cause = DisconnectCause::Timeout;
        if (d.disconnectCause)
          cause = *d.disconnectCause;
        else if (!d.wasWelcomed && d.state == ClientState::Connecting)
          cause = DisconnectCause::ConnectFailed;
        else if (ev.data == static_cast<uint32_t>(DisconnectCode::Refused))
          cause = DisconnectCause::InvalidAuthentication;
        else if (ev.data != static_cast<uint32_t>(DisconnectCode::None))
          cause = DisconnectCause::ServerDisconnect;
        d.FinishDisconnect(cause);
        return;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  if (!d.host) return;
  if (d.state == ClientState::Disconnecting && Clock::now() >= d.disconnectDeadline) {
    d.FinishDisconnect(d.disconnectCause.value_or(DisconnectCause::ClientDisconnect));
    return;
  }
  d.CheckJoinTimeout();
  d.DeliverStreams();
  if (d.state == ClientState::InRoom) d.SendStreams();
  if (d.host) enet_host_flush(d.host);
}

void NetworkClient::Impl::HandlePacket(const uint8_t* data, size_t size) {
  const char* why = nullptr;
  auto dropped = [&](const char* what) {
    Debug::LogWarning(std::string("net: dropped a malformed ") + what + " from the server (" +
                      (why ? why : "?") + ")");
  };
  switch (static_cast<MessageId>(PeekId(data, size))) {
    case MessageId::Welcome: {
      WelcomeMsg m;
      if (!Decode(data, size, m, &why)) return dropped("welcome");
      if (state != ClientState::Authenticating) return;
      region = m.region;
      userId = m.userId;
      playersOnMaster = m.playersOnMaster;
      playersInRooms = m.playersInRooms;
      state = ClientState::ConnectedToMaster;
      wasWelcomed = true;
      // The server keeps the properties for every room this player joins.
      if (!localProps.empty()) Send(SetPlayerPropsMsg{localProps});
      if (cb.onRegionListReceived) cb.onRegionListReceived(m.regions);
      if (cb.onConnectedToMaster) cb.onConnectedToMaster();
      return;
    }
    case MessageId::HelloRefused: {
      HelloRefusedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("refusal");
      Debug::LogWarning("net: the server refused the connection: " + m.message);
      if (m.cause == static_cast<uint8_t>(RefuseCause::InvalidApplication)) {
        disconnectCause = DisconnectCause::InvalidAuthentication;
      } else {
        disconnectCause = DisconnectCause::CustomAuthenticationFailed;
        if (cb.onCustomAuthenticationFailed) cb.onCustomAuthenticationFailed(m.message);
      }
      return;
    }
    case MessageId::LobbyJoined: {
      LobbyJoinedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("lobby reply");
      inLobby = true;
      lobbyName = m.name;
      lobbyType = m.type;
      if (state == ClientState::ConnectedToMaster) state = ClientState::InLobby;
      if (cb.onJoinedLobby) cb.onJoinedLobby();
      return;
    }
    case MessageId::LobbyLeft: {
      LobbyLeftMsg m;
      if (!Decode(data, size, m, &why)) return dropped("lobby reply");
      if (!inLobby) return;
      inLobby = false;
      if (state == ClientState::InLobby) state = ClientState::ConnectedToMaster;
      if (cb.onLeftLobby) cb.onLeftLobby();
      return;
    }
    case MessageId::RoomList: {
      RoomListMsg m;
      if (!Decode(data, size, m, &why)) return dropped("room list");
      playersOnMaster = m.playersOnMaster;
      playersInRooms = m.playersInRooms;
      if (inLobby && cb.onRoomListUpdate) cb.onRoomListUpdate(m.rooms);
      return;
    }
    case MessageId::RoomJoined: {
      RoomJoinedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("room snapshot");
      if (m.complete) return HandleRoomJoined(m);
      if (state == ClientState::Joining) partialSnapshot = std::move(m);
      return;
    }
    case MessageId::RoomPlayers: {
      RoomPlayersMsg m;
      if (!Decode(data, size, m, &why)) return dropped("room snapshot");
      if (!partialSnapshot || state != ClientState::Joining) return;
      for (NetPlayer& p : m.players) partialSnapshot->players.push_back(std::move(p));
      if (!m.complete) return;
      RoomJoinedMsg whole = std::move(*partialSnapshot);
      partialSnapshot.reset();
      HandleRoomJoined(whole);
      return;
    }
    case MessageId::JoinFailed: {
      JoinFailedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("join reply");
      if (state != ClientState::Joining) return;  // already timed out and told
      state = inLobby ? ClientState::InLobby : ClientState::ConnectedToMaster;
      if (cb.onJoinRoomFailed) cb.onJoinRoomFailed(m.code, m.message);
      return;
    }
    case MessageId::RoomLeft: {
      RoomLeftMsg m;
      if (!Decode(data, size, m, &why)) return dropped("leave reply");
      ResetRoom();
      // Not in a room: the reply to leaving a room joined too late.
      if (state != ClientState::InRoom && state != ClientState::Leaving) return;
      state = ClientState::ConnectedToMaster;
      if (cb.onLeftRoom) cb.onLeftRoom();
      return;
    }
    default:
      break;
  }
  // Everything below concerns the current room only.
  if (state != ClientState::InRoom) return;
  switch (static_cast<MessageId>(PeekId(data, size))) {
    case MessageId::PlayerEntered: {
      PlayerEnteredMsg m;
      if (!Decode(data, size, m, &why)) return dropped("player entry");
      NetPlayer& p = players[m.player.actorNumber] = m.player;
      if (cb.onPlayerEntered) cb.onPlayerEntered(p);
      return;
    }
    case MessageId::PlayerLeft: {
      PlayerLeftMsg m;
      if (!Decode(data, size, m, &why)) return dropped("player exit");
      auto it = players.find(m.actor);
      if (it == players.end()) return;
      NetPlayer gone = it->second;
      players.erase(it);
      if (cb.onPlayerLeft) cb.onPlayerLeft(gone);
      return;
    }
    case MessageId::MasterSwitched: {
      MasterSwitchedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("master switch");
      masterActor = m.actor;
      auto it = players.find(m.actor);
      if (it != players.end() && cb.onMasterClientSwitched) cb.onMasterClientSwitched(it->second);
      return;
    }
    case MessageId::PlayerPropsChanged: {
      PlayerPropsChangedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("property update");
      auto it = players.find(m.actor);
      if (it == players.end()) return;
      MergeProperties(it->second.customProperties, m.props);
      if (cb.onPlayerPropertiesUpdate) cb.onPlayerPropertiesUpdate(it->second, m.props);
      return;
    }
    case MessageId::SceneChanged: {
      SceneChangedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("scene change");
      scene = m.scene;
      if (autoSyncScene && localActor != masterActor && scene != loadingScene)
        StartSceneLoad(scene);
      return;
    }
    case MessageId::Instantiated: {
      InstantiatedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("instantiation");
      if (m.view.owner == localActor) return;  // built locally already
      viewOwners[m.view.viewId] = m.view.owner;
      if (cb.onInstantiate) cb.onInstantiate(m.view);
      return;
    }
    case MessageId::ViewDestroyed: {
      ViewDestroyedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("destruction");
      if (viewOwners.erase(m.viewId) == 0) return;
      std::erase(myViews, m.viewId);
      pendingStreams.erase(m.viewId);
      appliedSeq.erase(m.viewId);
      if (cb.onDestroyView) cb.onDestroyView(m.viewId);
      return;
    }
    case MessageId::RpcReceived: {
      RpcReceivedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("remote call");
      if (cb.onRpc) cb.onRpc(m.viewId, m.method, m.sender, m.args);
      return;
    }
    case MessageId::EventReceived: {
      EventReceivedMsg m;
      if (!Decode(data, size, m, &why)) return dropped("event");
      if (cb.onEvent) cb.onEvent(m.code, m.payload, m.sender);
      return;
    }
    case MessageId::StreamData: {
      StreamDataMsg m;
      if (!Decode(data, size, m, &why)) return dropped("stream update");
      auto applied = appliedSeq.find(m.viewId);
      if (applied != appliedSeq.end() && m.seq <= applied->second) return;  // stale
      auto pending = pendingStreams.find(m.viewId);
      if (pending != pendingStreams.end() && m.seq <= pending->second.seq) return;
      pendingStreams[m.viewId] = std::move(m);
      return;
    }
    default:
      Debug::LogWarning("net: dropped a message of unknown id " +
                        std::to_string(PeekId(data, size)) + " from the server");
  }
}

void NetworkClient::Impl::HandleRoomJoined(const RoomJoinedMsg& m) {
  if (state != ClientState::Joining) {
    // Late (the join timed out) or never asked for: the server has seated
    // this player, so leave again rather than haunt the room.
    Debug::LogWarning("net: left a room whose snapshot came when none was awaited");
    if (state == ClientState::ConnectedToMaster || state == ClientState::InLobby)
      Send(LeaveRoomMsg{});
    return;
  }
  ResetRoom();
  roomName = m.name;
  scene = m.scene;
  maxPlayers = m.maxPlayers;
  roomProps = m.roomProperties;
  localActor = m.localActor;
  masterActor = m.masterActor;
  for (const NetPlayer& p : m.players) players[p.actorNumber] = p;
  state = ClientState::InRoom;
  inLobby = false;
  nextStreamSend = Clock::now();
  for (const ViewSpawn& v : m.views) viewOwners[v.viewId] = v.owner;
  if (cb.onJoinedRoom) cb.onJoinedRoom();
  // The room's scene starts loading before the snapshot's objects arrive, so
  // a loader that holds deliveries back builds them in that scene.
  if (autoSyncScene && !scene.empty() && localActor != masterActor && scene != loadingScene)
    StartSceneLoad(scene);
  for (const ViewSpawn& v : m.views) {
    if (cb.onInstantiate) cb.onInstantiate(v);
  }
}

void NetworkClient::Impl::SendStreams() {
  if (myViews.empty() || !cb.onStreamWrite) return;
  Clock::time_point now = Clock::now();
  if (now < nextStreamSend) return;
  float hz = config.sendRateHz > 0 ? config.sendRateHz : 10.0f;
  auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(1.0f / hz));
  nextStreamSend += period;
  if (nextStreamSend < now) nextStreamSend = now + period;  // fell behind: do not burst
  for (int32_t viewId : myViews) {
    NetStream writer = NetStream::ForWriting();
    cb.onStreamWrite(viewId, writer);
    if (writer.empty()) continue;
    if (writer.bytes().size() > kMaxStreamBytes) {
      Debug::LogError("net: stream update of view " + std::to_string(viewId) + " is larger than " +
                      std::to_string(kMaxStreamBytes) + " bytes; not sent");
      continue;
    }
    StreamMsg msg;
    msg.viewId = viewId;
    msg.seq = ++sendSeq[viewId];
    msg.data = writer.bytes();
    Send(msg, kStreamChannel);
  }
}

void NetworkClient::Impl::DeliverStreams() {
  if (pendingStreams.empty()) return;
  std::map<int32_t, StreamDataMsg> ready;
  ready.swap(pendingStreams);
  for (auto& [viewId, m] : ready) {
    appliedSeq[viewId] = m.seq;
    NetStream reader = NetStream::ForReading(std::move(m.data), m.sender);
    if (cb.onStreamRead) cb.onStreamRead(viewId, reader);
  }
}

ClientState NetworkClient::state() const { return impl_->state; }
bool NetworkClient::isConnected() const {
  return impl_->peer != nullptr && impl_->state != ClientState::Connecting;
}
bool NetworkClient::isConnectedAndReady() const {
  ClientState s = impl_->state;
  return s == ClientState::ConnectedToMaster || s == ClientState::InLobby ||
         s == ClientState::InRoom;
}
bool NetworkClient::inLobby() const { return impl_->inLobby; }
bool NetworkClient::inRoom() const { return impl_->state == ClientState::InRoom; }
const std::string& NetworkClient::nickname() const { return impl_->nickname; }
const std::string& NetworkClient::bestRegion() const { return impl_->region; }
int32_t NetworkClient::playersOnMaster() const { return impl_->playersOnMaster; }
int32_t NetworkClient::playersInRooms() const { return impl_->playersInRooms; }

bool NetworkClient::JoinLobby(const std::string& name, uint8_t type) {
  Impl& d = *impl_;
  if (!d.Welcomed() || d.state == ClientState::InRoom || d.state == ClientState::Joining) {
    Debug::LogWarning("net: JoinLobby needs a connection outside a room");
    return false;
  }
  JoinLobbyMsg m;
  m.name = name;
  m.type = type;
  return d.Send(m);
}

bool NetworkClient::LeaveLobby() {
  Impl& d = *impl_;
  if (!d.inLobby) return false;
  return d.Send(LeaveLobbyMsg{});
}

bool NetworkClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  return impl_->Create(name, options, false);
}

bool NetworkClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options) {
  return impl_->Create(name, options, true);
}

bool NetworkClient::JoinRoom(const std::string& name, const std::string& password) {
  Impl& d = *impl_;
  if (d.state != ClientState::ConnectedToMaster && d.state != ClientState::InLobby) {
    Debug::LogWarning(std::string("net: cannot join a room while ") + ClientStateName(d.state));
    return false;
  }
  JoinRoomMsg m;
  m.name = name;
  m.password = password;
  if (!d.Send(m)) return false;
  d.StartJoining();
  return true;
}

bool NetworkClient::LeaveRoom() {
  Impl& d = *impl_;
  if (d.state != ClientState::InRoom) return false;
  if (!d.Send(LeaveRoomMsg{})) return false;
  d.state = ClientState::Leaving;
  return true;
}

const std::string& NetworkClient::roomName() const { return impl_->roomName; }
uint8_t NetworkClient::roomMaxPlayers() const { return impl_->maxPlayers; }
const Properties& NetworkClient::roomProperties() const { return impl_->roomProps; }

std::vector<NetPlayer> NetworkClient::players() const {
  std::vector<NetPlayer> out;
  for (const auto& [actor, p] : impl_->players) out.push_back(p);
  return out;
}

std::vector<NetPlayer> NetworkClient::otherPlayers() const {
  std::vector<NetPlayer> out;
  for (const auto& [actor, p] : impl_->players)
    if (actor != impl_->localActor) out.push_back(p);
  return out;
}

const NetPlayer* NetworkClient::player(int32_t actorNumber) const {
  auto it = impl_->players.find(actorNumber);
  return it == impl_->players.end() ? nullptr : &it->second;
}

const NetPlayer* NetworkClient::localPlayer() const { return player(impl_->localActor); }
int32_t NetworkClient::localActorNumber() const { return impl_->localActor; }
int32_t NetworkClient::masterActorNumber() const { return impl_->masterActor; }
bool NetworkClient::isMasterClient() const {
  return inRoom() && impl_->localActor == impl_->masterActor;
}

bool NetworkClient::SetLocalPlayerProperties(const Properties& props) {
  Impl& d = *impl_;
  MergeProperties(d.localProps, props);
  if (auto it = d.players.find(d.localActor); it != d.players.end())
    MergeProperties(it->second.customProperties, props);
  // Not yet welcomed: sent with the welcome.
  if (!d.Welcomed()) return true;
  return d.Send(SetPlayerPropsMsg{props});
}

void NetworkClient::SetAutomaticallySyncScene(bool on) { impl_->autoSyncScene = on; }

bool NetworkClient::LoadLevel(const std::string& scene) {
  Impl& d = *impl_;
  if (d.state == ClientState::InRoom && d.localActor == d.masterActor) {
    d.scene = scene;
    d.Send(SetSceneMsg{scene});
  }
  d.StartSceneLoad(scene);
  return true;
}

float NetworkClient::levelLoadingProgress() const {
  if (!impl_->loadRequested) return 0.0f;
  if (!impl_->cb.sceneLoadProgress) return 1.0f;
  return Mathf::Clamp01(impl_->cb.sceneLoadProgress());
}

NetViewSpawn NetworkClient::Instantiate(const std::string& templateName, Vector3 position,
                                        Quaternion rotation, const NetValue::Array& data) {
  Impl& d = *impl_;
  NetViewSpawn view;
  if (d.state != ClientState::InRoom) {
    Debug::LogWarning("net: Instantiate of '" + templateName + "' outside a room");
    return view;
  }
  if (d.nextViewSerial >= kFirstInstantiatedView) {
    Debug::LogError("net: this player has used up its view numbers in the room");
    return view;
  }
  // View numbers are actor * 1000 + serial, so the owner can name them at
  // once; the server checks the range belongs to the sender.
  view.viewId = d.localActor * kFirstInstantiatedView + d.nextViewSerial;
  view.owner = d.localActor;
  view.templateName = templateName;
  view.position = position;
  view.rotation = rotation;
  view.data = data;
  InstantiateMsg m{templateName, position, rotation, data};
  if (!d.Send(m)) return NetViewSpawn{};
  ++d.nextViewSerial;
  d.viewOwners[view.viewId] = view.owner;
  d.myViews.push_back(view.viewId);
  return view;
}

bool NetworkClient::Destroy(int32_t viewId) {
  Impl& d = *impl_;
  if (d.state != ClientState::InRoom || !IsMine(viewId)) return false;
  if (!d.Send(DestroyViewMsg{viewId})) return false;
  d.viewOwners.erase(viewId);
  std::erase(d.myViews, viewId);
  return true;
}

int32_t NetworkClient::ViewOwner(int32_t viewId) const {
  auto it = impl_->viewOwners.find(viewId);
  return it == impl_->viewOwners.end() ? 0 : it->second;
}

bool NetworkClient::IsMine(int32_t viewId) const {
  return impl_->localActor != 0 && ViewOwner(viewId) == impl_->localActor;
}

bool NetworkClient::Rpc(int32_t viewId, const std::string& method, RpcTarget target,
                        const NetValue::Array& args, int32_t targetActor) {
  Impl& d = *impl_;
  if (d.state != ClientState::InRoom) return false;
  RpcMsg m;
  m.viewId = viewId;
  m.method = method;
  m.target = target;
  m.targetActor = targetActor;
  m.args = args;
  return d.Send(m);
}

bool NetworkClient::RaiseEvent(uint8_t code, const NetValue::Array& payload, bool cacheInRoom) {
  Impl& d = *impl_;
  if (d.state != ClientState::InRoom) return false;
  RaiseEventMsg m;
  m.code = code;
  m.cache = cacheInRoom;
  m.payload = payload;
  return d.Send(m);
}

void NetworkClient::SetSendRate(float hz) { impl_->config.sendRateHz = hz; }

}  // namespace orv::net
