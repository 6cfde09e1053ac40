#include "server/room_server.h"

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/core/debug.h"
#include "platform/net/enet_init.h"
#include "platform/net/messages.h"
#include "server/rate_limiter.h"
#include "server/room.h"

namespace orv::server {

using namespace orv::net;

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kDisconnectShutdown = static_cast<uint32_t>(DisconnectCode::Shutdown);
constexpr uint32_t kDisconnectRefused = static_cast<uint32_t>(DisconnectCode::Refused);

// Separates the parts of realm, room and lobby keys; never valid in a name.
constexpr char kKeySep = '\x1f';

double NowSec() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

const char* MessageName(uint8_t id) {
  switch (static_cast<MessageId>(id)) {
    case MessageId::Hello:
      return "hello";
    case MessageId::JoinLobby:
      return "lobby join";
    case MessageId::LeaveLobby:
      return "lobby leave";
    case MessageId::CreateRoom:
      return "room creation";
    case MessageId::JoinRoom:
      return "room join";
    case MessageId::LeaveRoom:
      return "room leave";
    case MessageId::SetPlayerProps:
      return "property update";
    case MessageId::SetScene:
      return "scene change";
    case MessageId::Instantiate:
      return "instantiation";
    case MessageId::DestroyView:
      return "destruction";
    case MessageId::Rpc:
      return "remote call";
    case MessageId::RaiseEvent:
      return "event";
    case MessageId::Stream:
      return "stream update";
    default:
      return "message";
  }
}

size_t EncodedSize(const Properties& props) {
  std::vector<uint8_t> out;
  Archive a = Archive::Writer(out);
  Properties copy = props;
  a.Props(copy);
  return a.ok() ? out.size() : SIZE_MAX;
}

}  // namespace

struct RoomServer::Impl : RoomOutbox {
  struct Connection {
    uint32_t id = 0;
    ENetPeer* peer = nullptr;
    bool welcomed = false;
    std::string realm, nickname, userId;
    Properties props;
    std::string lobbyKey;  // empty: not in a lobby
    Room* room = nullptr;
    RateLimiter limiter;
    uint64_t unloggedDrops = 0;
    double lastDropLog = -1e9;
  };
  struct Lobby {
    std::set<uint32_t> members;
    std::set<std::string> dirty;  // room keys whose listing changed
    std::vector<RoomInfo> removed;
    int32_t sentOnMaster = -1, sentInRooms = -1;
  };
  struct Counts {
    int32_t onMaster = 0, inRooms = 0;
  };

  ServerConfig config;
  ENetHost* host = nullptr;
  uint16_t boundPort = 0;
  std::atomic<bool> stopping{false};
  std::thread thread;
  uint32_t nextConnId = 1;
  uint64_t roomSerial = 1;
  std::map<uint32_t, Connection> conns;
  std::map<std::string, std::unique_ptr<Room>> rooms;  // by realm + name
  std::map<std::string, Lobby> lobbies;                // by realm + name + type
  Clock::time_point lastRound, nextLobbyTick;
  std::vector<uint8_t> scratch;

  std::atomic<uint64_t> received{0}, relayed{0}, malformed{0}, rateLimited{0};
  std::atomic<uint64_t> connCount{0}, roomCount{0};

  ~Impl() override {
    if (host) {
      for (auto& [id, c] : conns) enet_peer_disconnect_now(c.peer, kDisconnectShutdown);
      enet_host_flush(host);
      enet_host_destroy(host);
    }
  }

  void Send(const std::vector<uint32_t>& ids, const std::vector<uint8_t>& bytes,
            uint8_t channel) override {
    uint32_t flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), flags);
    for (uint32_t id : ids) {
      auto it = conns.find(id);
      if (it == conns.end()) continue;
      if (enet_peer_send(it->second.peer, channel, p) == 0) ++relayed;
    }
    if (p->referenceCount == 0) enet_packet_destroy(p);
  }

  template <class M>
  void SendTo(Connection& c, const M& m) {
    if (!Encode(m, scratch)) {
      Debug::LogError("server: reply " + std::to_string(static_cast<int>(M::kId)) +
                      " over a size limit, not sent");
      return;
    }
    Send({c.id}, scratch, kReliableChannel);
  }

  // Logs a dropped message, at most one line a second per connection.
  void Dropped(Connection& c, const std::string& what) {
    double now = NowSec();
    if (now - c.lastDropLog < 1.0) {
      ++c.unloggedDrops;
      return;
    }
    std::string more =
        c.unloggedDrops ? " (+" + std::to_string(c.unloggedDrops) + " more dropped)" : "";
    Debug::LogWarning("server: connection " + std::to_string(c.id) + ": dropped " + what + more);
    c.lastDropLog = now;
    c.unloggedDrops = 0;
  }

  template <class M>
  bool Read(Connection& c, const uint8_t* data, size_t size, M& m) {
    const char* why = nullptr;
    if (Decode(data, size, m, &why)) return true;
    ++malformed;
    Dropped(c, std::string("a malformed ") + MessageName(static_cast<uint8_t>(M::kId)) + " (" +
                   (why ? why : "?") + ")");
    return false;
  }

  Counts CountsOf(const std::string& realm) const {
    Counts n;
    for (const auto& [id, c] : conns) {
      if (!c.welcomed || c.realm != realm) continue;
      (c.room ? n.inRooms : n.onMaster)++;
    }
    return n;
  }

  void OnConnect(ENetPeer* peer) {
    if (conns.size() >= config.maxConnections) {
      enet_peer_disconnect_now(peer, kDisconnectRefused);
      return;
    }
    Connection c;
    c.id = nextConnId++;
    c.peer = peer;
    c.limiter = RateLimiter(config.messagesPerSecond, config.messageBurst);
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(c.id));
    enet_peer_timeout(peer, 0, config.peerTimeoutMs / 2, config.peerTimeoutMs);
    conns[c.id] = std::move(c);
    connCount = conns.size();
  }

  void OnDisconnect(ENetPeer* peer) {
    auto it = conns.find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data)));
    peer->data = nullptr;
    if (it == conns.end()) return;
    Connection& c = it->second;
    if (c.welcomed)
      Debug::Log("server: '" + c.nickname + "' (connection " + std::to_string(c.id) +
                 ") disconnected or timed out");
    LeaveLobby(c);
    LeaveRoom(c);
    conns.erase(it);
    connCount = conns.size();
  }

  void LeaveLobby(Connection& c) {
    if (c.lobbyKey.empty()) return;
    lobbies[c.lobbyKey].members.erase(c.id);
    c.lobbyKey.clear();
  }

  void LeaveRoom(Connection& c) {
    if (!c.room) return;
    Room* room = c.room;
    c.room = nullptr;
    room->Leave(c.id);
    if (room->playerCount() == 0) {
      RoomInfo gone = room->Listing();
      gone.removedFromList = true;
      lobbies[room->lobbyKey()].removed.push_back(gone);
      Debug::Log("server: room '" + room->name() + "' disposed");
      rooms.erase(c.realm + kKeySep + room->name());
      roomCount = rooms.size();
    }
  }

  void JoinRoom(Connection& c, Room& room) {
    LeaveLobby(c);
    c.room = &room;
    int32_t actor = room.Join(c.id, c.nickname, c.userId, c.props);
    Debug::Log("server: '" + c.nickname + "' joined room '" + room.name() + "' as actor " +
               std::to_string(actor) + " (" + std::to_string(room.playerCount()) + " players)");
  }

  void Fail(Connection& c, JoinError code) {
    static const std::map<JoinError, const char*> kText = {
        {JoinError::RoomFull, "The room is full"},
        {JoinError::RoomClosed, "The room is closed"},
        {JoinError::RoomNotFound, "The room does not exist"},
        {JoinError::WrongPassword, "Wrong password"},
        {JoinError::RoomExists, "A room with this name already exists"},
        {JoinError::InvalidRequest, "Invalid room request"},
        {JoinError::AlreadyInRoom, "Already in a room"},
        {JoinError::TooManyRooms, "The server has no room for more rooms"},
    };
    SendTo(c, JoinFailedMsg{static_cast<int16_t>(code), kText.at(code)});
  }

  void HandlePacket(Connection& c, const uint8_t* data, size_t size);
  void HandleHello(Connection& c, const HelloMsg& m);
  void HandleCreate(Connection& c, CreateRoomMsg& m);
  void HandleJoinLobby(Connection& c, const JoinLobbyMsg& m);
  void LobbyTick();
};

void RoomServer::Impl::HandleHello(Connection& c, const HelloMsg& m) {
  auto refuse = [&](RefuseCause cause, const std::string& text) {
    Debug::LogWarning("server: connection " + std::to_string(c.id) + " refused: " + text);
    SendTo(c, HelloRefusedMsg{static_cast<uint8_t>(cause), text});
    enet_peer_disconnect_later(c.peer, kDisconnectRefused);
  };
  if (m.protocolVersion != kProtocolVersion)
    return refuse(RefuseCause::BadHello,
                  "Protocol version " + std::to_string(kProtocolVersion) + " required");
  if (!config.appId.empty() && m.appId != config.appId)
    return refuse(RefuseCause::InvalidApplication, "Unknown application id");
  if (m.appId.find(kKeySep) != std::string::npos ||
      m.gameVersion.find(kKeySep) != std::string::npos)
    return refuse(RefuseCause::BadHello, "Invalid application id or version");
  c.welcomed = true;
  c.realm = m.appId + kKeySep + m.gameVersion;
  c.nickname = m.nickname;
  c.userId = "u" + std::to_string(c.id);
  Counts n = CountsOf(c.realm);
  WelcomeMsg w;
  w.region = config.region;
  w.userId = c.userId;
  w.regions = {config.region};
  w.playersOnMaster = n.onMaster;
  w.playersInRooms = n.inRooms;
  SendTo(c, w);
  Debug::Log("server: '" + c.nickname + "' connected (connection " + std::to_string(c.id) +
             ", game version '" + m.gameVersion + "')");
}

void RoomServer::Impl::HandleJoinLobby(Connection& c, const JoinLobbyMsg& m) {
  if (c.room) return Dropped(c, "a lobby join from inside a room");
  LeaveLobby(c);
  c.lobbyKey = c.realm + kKeySep + m.name + kKeySep + std::to_string(m.type);
  Lobby& lobby = lobbies[c.lobbyKey];
  lobby.members.insert(c.id);
  SendTo(c, LobbyJoinedMsg{m.name, m.type});
  // The first list is complete; deltas follow from the lobby tick.
  RoomListMsg list;
  for (const auto& [key, room] : rooms) {
    if (room->lobbyKey() != c.lobbyKey) continue;
    RoomInfo info = room->Listing();
    if (!info.removedFromList && list.rooms.size() < kMaxRoomsListed) list.rooms.push_back(info);
  }
  Counts n = CountsOf(c.realm);
  list.playersOnMaster = n.onMaster;
  list.playersInRooms = n.inRooms;
  SendTo(c, list);
}

void RoomServer::Impl::HandleCreate(Connection& c, CreateRoomMsg& m) {
  if (c.room) return Fail(c, JoinError::AlreadyInRoom);
  if (m.name.find(kKeySep) != std::string::npos || m.lobbyName.find(kKeySep) != std::string::npos)
    return Fail(c, JoinError::InvalidRequest);
  if (m.name.empty()) {
    do {
      m.name = "room-" + std::to_string(roomSerial++);
    } while (rooms.count(c.realm + kKeySep + m.name));
  }
  std::string key = c.realm + kKeySep + m.name;
  if (auto it = rooms.find(key); it != rooms.end()) {
    if (!m.joinIfExists) return Fail(c, JoinError::RoomExists);
    if (auto err = it->second->CheckJoin(m.password)) return Fail(c, *err);
    return JoinRoom(c, *it->second);
  }
  if (rooms.size() >= config.maxRooms) return Fail(c, JoinError::TooManyRooms);
  if (EncodedSize(m.options.customProperties) > kMaxPropertiesBytes) {
    Dropped(c, "a room creation with oversized properties");
    return Fail(c, JoinError::InvalidRequest);
  }
  std::string lobbyKey = c.realm + kKeySep + m.lobbyName + kKeySep + std::to_string(m.lobbyType);
  auto room = std::make_unique<Room>(m.name, m.options, lobbyKey, config.maxPlayersPerRoom, *this);
  Room& r = *room;
  rooms[key] = std::move(room);
  roomCount = rooms.size();
  Debug::Log("server: '" + c.nickname + "' created room '" + m.name + "'" +
             (r.isLocked() ? " (locked)" : ""));
  JoinRoom(c, r);
}

void RoomServer::Impl::HandlePacket(Connection& c, const uint8_t* data, size_t size) {
  ++received;
  if (!c.limiter.Allow(NowSec())) {
    ++rateLimited;
    return Dropped(c, "a message over the rate limit");
  }
  uint8_t id = PeekId(data, size);
  if (!c.welcomed) {
    HelloMsg m;
    if (id != static_cast<uint8_t>(MessageId::Hello)) return Dropped(c, "a message before hello");
    if (Read(c, data, size, m)) HandleHello(c, m);
    return;
  }
  switch (static_cast<MessageId>(id)) {
    case MessageId::JoinLobby: {
      JoinLobbyMsg m;
      if (Read(c, data, size, m)) HandleJoinLobby(c, m);
      return;
    }
    case MessageId::LeaveLobby: {
      LeaveLobbyMsg m;
      if (!Read(c, data, size, m) || c.lobbyKey.empty()) return;
      LeaveLobby(c);
      SendTo(c, LobbyLeftMsg{});
      return;
    }
    case MessageId::CreateRoom: {
      CreateRoomMsg m;
      if (Read(c, data, size, m)) HandleCreate(c, m);
      return;
    }
    case MessageId::JoinRoom: {
      JoinRoomMsg m;
      if (!Read(c, data, size, m)) return;
      if (c.room) return Fail(c, JoinError::AlreadyInRoom);
      auto it = rooms.find(c.realm + kKeySep + m.name);
      if (it == rooms.end()) return Fail(c, JoinError::RoomNotFound);
      if (auto err = it->second->CheckJoin(m.password)) return Fail(c, *err);
      return JoinRoom(c, *it->second);
    }
    case MessageId::LeaveRoom: {
      LeaveRoomMsg m;
      if (!Read(c, data, size, m) || !c.room) return;
      LeaveRoom(c);
      SendTo(c, RoomLeftMsg{});
      return;
    }
    case MessageId::SetPlayerProps: {
      SetPlayerPropsMsg m;
      if (!Read(c, data, size, m)) return;
      Properties merged = c.props;
      MergeProperties(merged, m.props);
      if (merged.size() > kMaxPropertyKeys || EncodedSize(merged) > kMaxPropertiesBytes)
        return Dropped(c, "a property update over the size limit");
      c.props = std::move(merged);
      if (c.room) c.room->OnSetProps(c.id, m.props);
      return;
    }
    default:
      break;
  }
  // The rest only makes sense inside a room.
  if (id < static_cast<uint8_t>(MessageId::SetScene) ||
      id > static_cast<uint8_t>(MessageId::Stream))
    return Dropped(c, "a message of unexpected id " + std::to_string(id));
  if (!c.room) {
    // Streams may still be in flight just after leaving; not worth a line.
    if (id != static_cast<uint8_t>(MessageId::Stream))
      Dropped(c, std::string("a ") + MessageName(id) + " outside a room");
    return;
  }
  Room& room = *c.room;
  switch (static_cast<MessageId>(id)) {
    case MessageId::SetScene: {
      SetSceneMsg m;
      if (Read(c, data, size, m)) room.OnSetScene(c.id, m.scene);
      return;
    }
    case MessageId::Instantiate: {
      InstantiateMsg m;
      if (Read(c, data, size, m)) room.OnInstantiate(c.id, m);
      return;
    }
    case MessageId::DestroyView: {
      DestroyViewMsg m;
      if (Read(c, data, size, m)) room.OnDestroy(c.id, m.viewId);
      return;
    }
    case MessageId::Rpc: {
      RpcMsg m;
      if (Read(c, data, size, m)) room.OnRpc(c.id, m);
      return;
    }
    case MessageId::RaiseEvent: {
      RaiseEventMsg m;
      if (Read(c, data, size, m)) room.OnEvent(c.id, m);
      return;
    }
    case MessageId::Stream: {
      StreamMsg m;
      if (Read(c, data, size, m)) room.OnStream(c.id, m);
      return;
    }
    default:
      return;
  }
}

void RoomServer::Impl::LobbyTick() {
  Clock::time_point now = Clock::now();
  if (now < nextLobbyTick) return;
  nextLobbyTick = now + std::chrono::milliseconds(config.lobbyUpdateMs);
  for (auto& [key, room] : rooms)
    if (room->TakeListingChanged()) lobbies[room->lobbyKey()].dirty.insert(key);
  std::map<std::string, Counts> countsByRealm;
  for (auto it = lobbies.begin(); it != lobbies.end();) {
    Lobby& lobby = it->second;
    if (lobby.members.empty()) {
      it = lobbies.erase(it);  // nobody to tell; a new member gets a full list
      continue;
    }
    std::string realm = it->first.substr(0, it->first.find(kKeySep, it->first.find(kKeySep) + 1));
    if (!countsByRealm.count(realm)) countsByRealm[realm] = CountsOf(realm);
    Counts n = countsByRealm[realm];
    bool countsChanged = n.onMaster != lobby.sentOnMaster || n.inRooms != lobby.sentInRooms;
    if (lobby.dirty.empty() && lobby.removed.empty() && !countsChanged) {
      ++it;
      continue;
    }
    RoomListMsg list;
    list.rooms = std::move(lobby.removed);
    for (const std::string& roomKey : lobby.dirty) {
      auto r = rooms.find(roomKey);
      if (r != rooms.end()) list.rooms.push_back(r->second->Listing());
    }
    if (list.rooms.size() > kMaxRoomsListed) list.rooms.resize(kMaxRoomsListed);
    list.playersOnMaster = lobby.sentOnMaster = n.onMaster;
    list.playersInRooms = lobby.sentInRooms = n.inRooms;
    lobby.dirty.clear();
    lobby.removed.clear();
    if (Encode(list, scratch))
      Send(std::vector<uint32_t>(lobby.members.begin(), lobby.members.end()), scratch,
           kReliableChannel);
    ++it;
  }
}

RoomServer::RoomServer() : impl_(std::make_unique<Impl>()) {}

RoomServer::~RoomServer() { StopBackground(); }

bool RoomServer::Start(const ServerConfig& config) {
  Impl& d = *impl_;
  if (d.host) {
    Debug::LogError("server: Start called twice; make a new RoomServer instead");
    return false;
  }
  EnsureEnet();
  d.config = config;
  if (d.config.maxConnections > ENET_PROTOCOL_MAXIMUM_PEER_ID)
    d.config.maxConnections = ENET_PROTOCOL_MAXIMUM_PEER_ID;
  if (d.config.maxPlayersPerRoom > kMaxPlayersPerRoom)
    d.config.maxPlayersPerRoom = kMaxPlayersPerRoom;
  ENetAddress addr{};
  addr.port = config.port;
  if (config.bindAddress.empty() || config.bindAddress == "0.0.0.0") {
    addr.host = ENET_HOST_ANY;
  } else if (enet_address_set_host_ip(&addr, config.bindAddress.c_str()) != 0) {
    Debug::LogError("server: bad bind address '" + config.bindAddress + "'");
    return false;
  }
  d.host = enet_host_create(&addr, d.config.maxConnections, kChannelCount, 0, 0);
  if (!d.host) {
    Debug::LogError("server: cannot bind " + config.bindAddress + ":" +
                    std::to_string(config.port) + " (in use?)");
    return false;
  }
  d.host->maximumPacketSize = kMaxMessageBytes;
  // Thousands of players arrive in bursts; the default buffers overflow and
  // every lost datagram costs a retransmission later. The kernel caps these.
  enet_socket_set_option(d.host->socket, ENET_SOCKOPT_RCVBUF, 8 * 1024 * 1024);
  enet_socket_set_option(d.host->socket, ENET_SOCKOPT_SNDBUF, 8 * 1024 * 1024);
  ENetAddress bound{};
  enet_socket_get_address(d.host->socket, &bound);
  d.boundPort = bound.port;
  Debug::Log("server: listening on " + config.bindAddress + ":" + std::to_string(d.boundPort) +
             ", region '" + config.region + "'" +
             (config.appId.empty() ? std::string(", any application")
                                   : ", application '" + config.appId + "'"));
  return true;
}

uint16_t RoomServer::port() const { return impl_->boundPort; }

void RoomServer::RunOnce(uint32_t timeoutMs) {
  Impl& d = *impl_;
  if (!d.host) return;
  // Rounds are spaced so the per-peer send sweep of a full host stays cheap.
  auto minGap = std::chrono::microseconds(d.config.tickUs);
  auto since = Clock::now() - d.lastRound;
  if (since < minGap) std::this_thread::sleep_for(minGap - since);
  d.lastRound = Clock::now();
  ENetEvent ev;
  int r = enet_host_service(d.host, &ev, timeoutMs);
  while (r > 0) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT:
        d.OnConnect(ev.peer);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        d.OnDisconnect(ev.peer);
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        auto it = d.conns.find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ev.peer->data)));
        if (it != d.conns.end()) d.HandlePacket(it->second, ev.packet->data, ev.packet->dataLength);
        enet_packet_destroy(ev.packet);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    r = enet_host_check_events(d.host, &ev);
  }
  d.LobbyTick();
  enet_host_flush(d.host);
}

void RoomServer::Run() {
  while (!impl_->stopping.load()) RunOnce(5);
}

void RoomServer::Stop() { impl_->stopping = true; }

bool RoomServer::StartInBackground(const ServerConfig& config) {
  if (!Start(config)) return false;
  impl_->thread = std::thread([this] { Run(); });
  return true;
}

void RoomServer::StopBackground() {
  Stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

ServerStats RoomServer::stats() const {
  const Impl& d = *impl_;
  ServerStats s;
  s.connections = d.connCount;
  s.rooms = d.roomCount;
  s.received = d.received;
  s.relayed = d.relayed;
  s.malformed = d.malformed;
  s.rateLimited = d.rateLimited;
  return s;
}

}  // namespace orv::server
