#include "server/room_server.h"

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/core/debug.h"
#include "platform/net/enet_init.h"
#include "platform/net/messages.h"
#include "server/log_text.h"
#include "server/rate_limiter.h"
#include "server/room.h"

namespace orv::server {

using namespace orv::net;

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kDisconnectShutdown = static_cast<uint32_t>(DisconnectCode::Shutdown);
constexpr uint32_t kDisconnectRefused = static_cast<uint32_t>(DisconnectCode::Refused);
constexpr uint32_t kDisconnectTooSlow = static_cast<uint32_t>(DisconnectCode::TooSlow);
constexpr uint32_t kDisconnectNoHello = static_cast<uint32_t>(DisconnectCode::NoHello);

// What one queued packet costs beside its bytes (ENet's packet and command).
constexpr size_t kPacketOverhead = 128;
// A peer catching up (a joiner's snapshot, a long room list) is fed this
// much at a time; the rest waits until ENet has sent and seen acknowledged.
constexpr size_t kSendWindowBytes = 64 * 1024;
// The most datagrams one ENet service call reads from the socket.
constexpr uint32_t kReadBatch = 256;
// Over the server's queue budget, peers holding more than this are dropped.
constexpr size_t kFairQueueBytes = 64 * 1024;
// What ENet may hold of one peer's incoming, not yet handled data: above
// the byte-rate burst, so only a peer past its byte rate loses data here.
constexpr size_t kMaxWaitingBytes = 1024 * 1024;
// One player's properties as kept in memory (their wire size is capped too).
constexpr size_t kMaxHeldPropertyBytes = kMaxDecodedBytes;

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

// Bytes handed to ENet for one peer and not yet released by it. Each packet
// points here; ENet calls ReleasePacket when it is done with the packet.
struct SendLedger {
  size_t bytes = 0;
  size_t* total = nullptr;
};

void ReleasePacket(ENetPacket* p) {
  auto* ledger = static_cast<SendLedger*>(p->userData);
  if (!ledger) return;
  size_t n = p->dataLength + kPacketOverhead;
  ledger->bytes -= std::min(n, ledger->bytes);
  *ledger->total -= std::min(n, *ledger->total);
}

// Room-list messages for `rooms`, each within one packet.
std::vector<std::vector<uint8_t>> EncodeRoomLists(const std::vector<RoomInfo>& rooms,
                                                  int32_t onMaster, int32_t inRooms) {
  std::vector<std::vector<uint8_t>> out;
  RoomListMsg list;
  list.playersOnMaster = onMaster;
  list.playersInRooms = inRooms;
  std::vector<uint8_t> bytes, one;
  Encode(list, bytes);
  const size_t base = bytes.size();
  size_t size = base;
  for (const RoomInfo& r : rooms) {
    one.clear();
    Archive a = Archive::Writer(one);
    RoomInfo copy = r;
    copy.serialise(a);
    if (!list.rooms.empty() &&
        (size + one.size() > kMaxMessageBytes || list.rooms.size() >= kMaxRoomsListed)) {
      Encode(list, bytes);
      out.push_back(bytes);
      list.rooms.clear();
      size = base;
    }
    list.rooms.push_back(r);
    size += one.size();
  }
  if (!list.rooms.empty() || out.empty()) {
    Encode(list, bytes);
    out.push_back(bytes);
  }
  return out;
}

}  // namespace

struct RoomServer::Impl : RoomOutbox {
  struct Waiting {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    uint8_t channel;
  };
  struct Connection {
    uint32_t id = 0;
    ENetPeer* peer = nullptr;
    uint32_t address = 0;
    bool welcomed = false;
    bool doomed = false;  // to be dropped at the end of the round
    std::string realm, nickname, userId;
    Properties props;
    size_t propsBytes = 0;  // held for props
    std::string lobbyKey;   // empty: not in a lobby
    Room* room = nullptr;
    RateLimiter limiter, byteLimiter;
    uint64_t unloggedWarnings = 0;
    double lastWarningLog = -1e9;
    // Outgoing: in ENet (the ledger), then, while catching up, our own queue.
    std::unique_ptr<SendLedger> ledger = std::make_unique<SendLedger>();
    std::deque<Waiting> waiting;
    size_t waitingBytes = 0;
    bool syncing = false;  // pulling a room snapshot
    // Made and counted in the ledger, handed to ENet at the next send tick.
    std::vector<std::pair<ENetPacket*, uint8_t>> pending;

    size_t queued() const { return ledger->bytes + waitingBytes; }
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
  std::unordered_map<uint32_t, size_t> perAddress;
  std::deque<std::pair<Clock::time_point, uint32_t>> helloDeadlines;  // in connecting order
  std::set<uint32_t> catchingUp;  // connections with a snapshot or a queue of their own
  std::vector<uint32_t> withPending;  // connections with packets for the next send tick
  Clock::time_point nextSend;
  std::vector<uint32_t> doomed;
  std::map<std::string, std::unique_ptr<Room>> rooms;  // by realm + name
  std::map<std::string, Lobby> lobbies;                // by realm + name + type
  Clock::time_point lastRound, nextLobbyTick;
  std::vector<uint8_t> scratch;
  size_t queuedBytes = 0, peakQueued = 0, peakPeerQueued = 0;
  HeldBudget held;

  std::atomic<uint64_t> received{0}, relayed{0}, malformed{0}, rateLimited{0};
  std::atomic<uint64_t> refused{0}, helloTimeouts{0}, droppedSlow{0};
  std::atomic<uint64_t> connCount{0}, roomCount{0};
  std::atomic<uint64_t> queuedNow{0}, queuedPeak{0}, peerQueuedPeak{0}, heldNow{0}, heldPeak{0};
  std::atomic<uint64_t> datagramsOut{0}, datagramsIn{0};
  uint32_t lastSentPackets = 0, lastReceivedPackets = 0;

  ~Impl() override {
    if (host) {
      for (auto& [id, c] : conns) {
        DropPending(c);
        enet_peer_disconnect_now(c.peer, kDisconnectShutdown);
      }
      enet_host_flush(host);
      enet_host_destroy(host);
    }
    rooms.clear();
  }

  // Hands one message to ENet for c, counted in c's ledger until released.
  void Transmit(Connection& c, const uint8_t* data, size_t size, uint8_t channel) {
    uint32_t flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* p = enet_packet_create(data, size, flags);
    if (!p) throw std::bad_alloc();
    p->userData = c.ledger.get();
    p->freeCallback = ReleasePacket;
    size_t cost = size + kPacketOverhead;
    c.ledger->bytes += cost;
    queuedBytes += cost;
    if (c.pending.empty()) withPending.push_back(c.id);
    c.pending.emplace_back(p, channel);
  }

  // Hands c's gathered packets to ENet, in order; the next flush sends them
  // in as few datagrams as fit.
  void HandOver(Connection& c) {
    for (auto& [p, channel] : c.pending) {
      if (enet_peer_send(c.peer, channel, p) == 0)
        ++relayed;
      else
        enet_packet_destroy(p);
    }
    c.pending.clear();
  }

  // Releases gathered packets that will never be sent (into the ledger).
  void DropPending(Connection& c) {
    for (auto& [p, channel] : c.pending) enet_packet_destroy(p);
    c.pending.clear();
  }

  // The send tick: every peer's gathered messages go out together.
  void SendGathered() {
    for (uint32_t id : withPending) {
      auto it = conns.find(id);
      if (it != conns.end()) HandOver(it->second);
    }
    withPending.clear();
    enet_host_flush(host);
  }

  // Queues a message for c in order; drops c as too slow past a budget.
  void Enqueue(Connection& c, const std::vector<uint8_t>& bytes,
               std::shared_ptr<const std::vector<uint8_t>>& shared, uint8_t channel) {
    if (c.doomed) return;
    size_t cost = bytes.size() + kPacketOverhead;
    if (c.queued() + cost > config.maxQueuedBytesPerPeer) {
      ++droppedSlow;
      return Doom(c, "too slow: over " + std::to_string(config.maxQueuedBytesPerPeer) +
                         " bytes waiting to go out");
    }
    if (queuedBytes + cost > config.maxQueuedBytes && c.queued() > kFairQueueBytes) {
      ++droppedSlow;
      return Doom(c, "too slow: the server's send budget is spent and this peer holds " +
                         std::to_string(c.queued()) + " bytes of it");
    }
    if (c.syncing || !c.waiting.empty()) {
      if (!shared) shared = std::make_shared<const std::vector<uint8_t>>(bytes);
      c.waiting.push_back({shared, channel});
      c.waitingBytes += cost;
      queuedBytes += cost;
      catchingUp.insert(c.id);
    } else {
      Transmit(c, bytes.data(), bytes.size(), channel);
    }
    peakPeerQueued = std::max(peakPeerQueued, c.queued());
    peakQueued = std::max(peakQueued, queuedBytes);
  }

  void Send(const std::vector<uint32_t>& ids, const std::vector<uint8_t>& bytes,
            uint8_t channel) override {
    std::shared_ptr<const std::vector<uint8_t>> shared;
    for (uint32_t id : ids) {
      auto it = conns.find(id);
      if (it != conns.end()) Enqueue(it->second, bytes, shared, channel);
    }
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

  // Feeds a catching-up peer while its ENet queue is short: first the rest
  // of its snapshot, then what queued up behind it.
  void CatchUp(Connection& c) {
    while (!c.doomed && c.ledger->bytes < kSendWindowBytes) {
      if (c.syncing) {
        if (c.room && c.room->NextSyncMessage(c.id, scratch)) {
          Transmit(c, scratch.data(), scratch.size(), kReliableChannel);
        } else {
          c.syncing = false;
        }
        continue;
      }
      if (c.waiting.empty()) break;
      Waiting w = std::move(c.waiting.front());
      c.waiting.pop_front();
      size_t cost = w.bytes->size() + kPacketOverhead;
      c.waitingBytes -= cost;
      queuedBytes -= cost;
      Transmit(c, w.bytes->data(), w.bytes->size(), w.channel);
    }
  }

  void CatchUpAll() {
    for (auto it = catchingUp.begin(); it != catchingUp.end();) {
      auto c = conns.find(*it);
      if (c != conns.end()) CatchUp(c->second);
      if (c == conns.end() || c->second.doomed || (!c->second.syncing && c->second.waiting.empty()))
        it = catchingUp.erase(it);
      else
        ++it;
    }
  }

  void DropWaiting(Connection& c) {
    queuedBytes -= std::min(queuedBytes, c.waitingBytes);
    c.waiting.clear();
    c.waitingBytes = 0;
    c.syncing = false;
  }

  // Marks c to be dropped once the round is over (it may be in the middle of
  // a room's relay loop now).
  void Doom(Connection& c, const std::string& why) {
    if (c.doomed) return;
    c.doomed = true;
    doomed.push_back(c.id);
    DropWaiting(c);
    Debug::LogWarning("server: connection " + std::to_string(c.id) + " dropped: " + why);
  }

  void DropDoomed() {
    std::vector<uint32_t> ids;
    ids.swap(doomed);
    for (uint32_t id : ids) {
      auto it = conns.find(id);
      if (it == conns.end()) continue;
      uint32_t code = it->second.welcomed ? kDisconnectTooSlow : kDisconnectNoHello;
      // Resetting the peer releases its packets into the ledger, so first.
      DropPending(it->second);
      enet_peer_disconnect_now(it->second.peer, code);
      Forget(it);
    }
  }

  // Logs a warning about c, at most one line a second per connection.
  void Warn(Connection& c, const std::string& what) {
    double now = NowSec();
    if (now - c.lastWarningLog < 1.0) {
      ++c.unloggedWarnings;
      return;
    }
    std::string more = c.unloggedWarnings
                           ? " (+" + std::to_string(c.unloggedWarnings) + " more warnings)"
                           : "";
    Debug::LogWarning("server: connection " + std::to_string(c.id) + ": " + what + more);
    c.lastWarningLog = now;
    c.unloggedWarnings = 0;
  }

  void Warn(uint32_t conn, const std::string& what) override {
    auto it = conns.find(conn);
    if (it != conns.end()) Warn(it->second, what);
  }

  void Dropped(Connection& c, const std::string& what) { Warn(c, "dropped " + what); }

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
    uint32_t address = peer->address.host;
    size_t fromAddress = perAddress.count(address) ? perAddress[address] : 0;
    const char* why = nullptr;
    if (conns.size() >= config.maxConnections)
      why = "every slot is taken";
    else if (fromAddress >= config.maxConnectionsPerAddress)
      why = "its address holds its share of the slots";
    else if (fromAddress > 0 && conns.size() + config.reservedConnections >= config.maxConnections)
      why = "the slots left are kept for new addresses";
    if (why) {
      ++refused;
      if (refused % 1000 == 1)  // one line now and then, not one per attempt
        Debug::LogWarning(std::string("server: refused a connection: ") + why + " (" +
                          std::to_string(refused) + " refused so far)");
      enet_peer_disconnect_now(peer, kDisconnectRefused);
      return;
    }
    Connection c;
    c.id = nextConnId++;
    c.peer = peer;
    c.address = address;
    c.limiter = RateLimiter(config.messagesPerSecond, config.messageBurst);
    c.byteLimiter = RateLimiter(config.bytesPerSecond, config.byteBurst);
    c.ledger->total = &queuedBytes;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(c.id));
    enet_peer_timeout(peer, 0, config.peerTimeoutMs / 2, config.peerTimeoutMs);
    helloDeadlines.emplace_back(Clock::now() + std::chrono::milliseconds(config.helloTimeoutMs),
                                c.id);
    ++perAddress[address];
    conns[c.id] = std::move(c);
    connCount = conns.size();
  }

  void DropSilent() {
    Clock::time_point now = Clock::now();
    while (!helloDeadlines.empty() && helloDeadlines.front().first <= now) {
      auto it = conns.find(helloDeadlines.front().second);
      helloDeadlines.pop_front();
      if (it == conns.end() || it->second.welcomed || it->second.doomed) continue;
      ++helloTimeouts;
      Doom(it->second, "no hello within " + std::to_string(config.helloTimeoutMs) + " ms");
    }
  }

  // Takes a connection out of every lobby, room and count.
  void Forget(std::map<uint32_t, Connection>::iterator it) {
    Connection& c = it->second;
    // Its packets go back into the ledger before the ledger goes.
    DropPending(c);
    if (c.peer->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_reset(c.peer);
    c.peer->data = nullptr;
    LeaveLobby(c);
    LeaveRoom(c);
    DropWaiting(c);
    held.Give(c.propsBytes);
    if (auto a = perAddress.find(c.address); a != perAddress.end() && --a->second == 0)
      perAddress.erase(a);
    catchingUp.erase(c.id);
    conns.erase(it);
    connCount = conns.size();
  }

  void OnDisconnect(ENetPeer* peer) {
    auto it = conns.find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data)));
    peer->data = nullptr;
    if (it == conns.end()) return;
    Connection& c = it->second;
    if (c.welcomed)
      Debug::Log("server: " + LogText(c.nickname) + " (connection " + std::to_string(c.id) +
                 ") disconnected or timed out");
    Forget(it);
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
    c.syncing = false;
    room->Leave(c.id);
    if (room->playerCount() == 0) {
      RoomInfo gone = room->Listing();
      gone.removedFromList = true;
      lobbies[room->lobbyKey()].removed.push_back(gone);
      Debug::Log("server: room " + LogText(room->name()) + " disposed");
      rooms.erase(c.realm + kKeySep + room->name());
      roomCount = rooms.size();
    }
  }

  void JoinRoom(Connection& c, Room& room) {
    LeaveLobby(c);
    c.room = &room;
    int32_t actor = room.Join(c.id, c.nickname, c.userId, c.props);
    // The snapshot is pulled as the joiner's queue drains; anything sent to
    // it meanwhile waits behind the snapshot.
    c.syncing = true;
    catchingUp.insert(c.id);
    CatchUp(c);
    Debug::Log("server: " + LogText(c.nickname) + " joined room " + LogText(room.name()) +
               " as actor " + std::to_string(actor) + " (" + std::to_string(room.playerCount()) +
               " players)");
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
        {JoinError::ServerBusy, "The server is too busy for this now; try again later"},
    };
    SendTo(c, JoinFailedMsg{static_cast<int16_t>(code), kText.at(code)});
  }

  void PublishStats() {
    queuedNow = queuedBytes;
    queuedPeak = peakQueued;
    peerQueuedPeak = peakPeerQueued;
    heldNow = held.held;
    heldPeak = held.peak;
    // ENet's counters are 32 bits; ours keep adding up past their wrap.
    datagramsOut += static_cast<uint32_t>(host->totalSentPackets - lastSentPackets);
    datagramsIn += static_cast<uint32_t>(host->totalReceivedPackets - lastReceivedPackets);
    lastSentPackets = host->totalSentPackets;
    lastReceivedPackets = host->totalReceivedPackets;
  }

  void HandlePacket(Connection& c, const uint8_t* data, size_t size);
  void HandleHello(Connection& c, const HelloMsg& m);
  void HandleCreate(Connection& c, CreateRoomMsg& m);
  void HandleJoinLobby(Connection& c, const JoinLobbyMsg& m);
  void HandleSetProps(Connection& c, const SetPlayerPropsMsg& m);
  void LobbyTick();
};

void RoomServer::Impl::HandleHello(Connection& c, const HelloMsg& m) {
  auto refuse = [&](RefuseCause cause, const std::string& text) {
    Warn(c, "refused: " + text);
    SendTo(c, HelloRefusedMsg{static_cast<uint8_t>(cause), text});
    // A later disconnect waits only for what ENet holds, so the refusal goes in now.
    HandOver(c);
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
  Debug::Log("server: " + LogText(c.nickname) + " connected (connection " +
             std::to_string(c.id) + ", game version " + LogText(m.gameVersion) + ")");
}

void RoomServer::Impl::HandleJoinLobby(Connection& c, const JoinLobbyMsg& m) {
  if (c.room) return Dropped(c, "a lobby join from inside a room");
  LeaveLobby(c);
  c.lobbyKey = c.realm + kKeySep + m.name + kKeySep + std::to_string(m.type);
  Lobby& lobby = lobbies[c.lobbyKey];
  lobby.members.insert(c.id);
  SendTo(c, LobbyJoinedMsg{m.name, m.type});
  // The first list is complete, in as many messages as it takes; deltas
  // follow from the lobby tick.
  std::vector<RoomInfo> listed;
  for (const auto& [key, room] : rooms) {
    if (room->lobbyKey() != c.lobbyKey) continue;
    RoomInfo info = room->Listing();
    if (!info.removedFromList) listed.push_back(std::move(info));
  }
  Counts n = CountsOf(c.realm);
  for (const auto& bytes : EncodeRoomLists(listed, n.onMaster, n.inRooms))
    Send({c.id}, bytes, kReliableChannel);
}

void RoomServer::Impl::HandleSetProps(Connection& c, const SetPlayerPropsMsg& m) {
  Properties merged = c.props;
  MergeProperties(merged, m.props);
  size_t bytes = HeldBytes(merged);
  if (merged.size() > kMaxPropertyKeys || EncodedSize(merged) > kMaxPropertiesBytes ||
      bytes > kMaxHeldPropertyBytes)
    return Dropped(c, "a property update over the size limit");
  if (bytes > c.propsBytes && !held.Take(bytes - c.propsBytes))
    return Dropped(c, "a property update: the server's memory budget is spent");
  if (c.room && !c.room->OnSetProps(c.id, m.props)) {
    if (bytes > c.propsBytes) held.Give(bytes - c.propsBytes);
    return Dropped(c, "a property update: the server's memory budget is spent");
  }
  if (bytes < c.propsBytes) held.Give(c.propsBytes - bytes);
  c.propsBytes = bytes;
  c.props = std::move(merged);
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
    if (auto err = it->second->CheckJoin(m.password, c.props)) return Fail(c, *err);
    return JoinRoom(c, *it->second);
  }
  if (rooms.size() >= config.maxRooms) return Fail(c, JoinError::TooManyRooms);
  const Properties& props = m.options.customProperties;
  if (EncodedSize(props) > kMaxPropertiesBytes || HeldBytes(props) > kMaxHeldPropertyBytes) {
    Dropped(c, "a room creation with oversized properties");
    return Fail(c, JoinError::InvalidRequest);
  }
  std::string lobbyKey = c.realm + kKeySep + m.lobbyName + kKeySep + std::to_string(m.lobbyType);
  auto room = std::make_unique<Room>(m.name, m.options, lobbyKey, config.maxPlayersPerRoom,
                                     config.maxRoomCacheBytes, held, *this);
  if (EncodedSize(room->Listing().lobbyProperties) > kMaxLobbyPropertiesBytes) {
    Dropped(c, "a room creation whose lobby-visible properties pass " +
                   std::to_string(kMaxLobbyPropertiesBytes) + " bytes");
    return Fail(c, JoinError::InvalidRequest);
  }
  if (held.held + HeldBytes(c.props) > held.limit) {
    Dropped(c, "a room creation: the server's memory budget is spent");
    return Fail(c, JoinError::ServerBusy);
  }
  Room& r = *room;
  rooms[key] = std::move(room);
  roomCount = rooms.size();
  Debug::Log("server: " + LogText(c.nickname) + " created room " + LogText(m.name) +
             (r.isLocked() ? " (locked)" : ""));
  JoinRoom(c, r);
}

void RoomServer::Impl::HandlePacket(Connection& c, const uint8_t* data, size_t size) {
  ++received;
  double now = NowSec();
  if (!c.limiter.Allow(now)) {
    ++rateLimited;
    return Dropped(c, "a message over the rate limit");
  }
  if (!c.byteLimiter.Allow(now, static_cast<double>(size))) {
    ++rateLimited;
    return Dropped(c, "a message over the byte-rate limit");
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
      if (auto err = it->second->CheckJoin(m.password, c.props)) return Fail(c, *err);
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
      if (Read(c, data, size, m)) HandleSetProps(c, m);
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
    std::vector<RoomInfo> changed = std::move(lobby.removed);
    for (const std::string& roomKey : lobby.dirty) {
      auto r = rooms.find(roomKey);
      if (r != rooms.end()) changed.push_back(r->second->Listing());
    }
    lobby.sentOnMaster = n.onMaster;
    lobby.sentInRooms = n.inRooms;
    lobby.dirty.clear();
    lobby.removed.clear();
    std::vector<uint32_t> members(lobby.members.begin(), lobby.members.end());
    for (const auto& bytes : EncodeRoomLists(changed, n.onMaster, n.inRooms))
      Send(members, bytes, kReliableChannel);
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
  d.config.reservedConnections = std::min(d.config.reservedConnections, d.config.maxConnections / 2);
  d.held.limit = d.config.maxHeldBytes;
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
  d.host->maximumWaitingData = kMaxWaitingBytes;
  // ENet itself ignores handshakes past an address's share, before they take a slot.
  d.host->duplicatePeers = d.config.maxConnectionsPerAddress;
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
  // Rounds are spaced so the per-peer sweep ENet makes in every service call
  // stays cheap on a full host.
  auto minGap = std::chrono::microseconds(d.config.tickUs);
  auto since = Clock::now() - d.lastRound;
  if (since < minGap) std::this_thread::sleep_for(minGap - since);
  d.lastRound = Clock::now();
  const auto interval = std::chrono::milliseconds(d.config.sendIntervalMs);
  auto sendIfDue = [&] {
    Clock::time_point now = Clock::now();
    if (now < d.nextSend) return false;
    d.SendGathered();
    // Ticks keep their phase; after a stall the next one is a full interval on.
    d.nextSend += interval;
    if (d.nextSend <= now) d.nextSend = now + interval;
    return true;
  };
  // Wait no longer than the next send tick.
  auto untilSend = std::chrono::duration_cast<std::chrono::milliseconds>(d.nextSend - Clock::now());
  uint32_t wait = untilSend.count() <= 0 ? 0
                  : std::min<uint32_t>(timeoutMs, static_cast<uint32_t>(untilSend.count()));
  ENetEvent ev;
  uint32_t before = d.host->totalReceivedPackets;
  int r = enet_host_service(d.host, &ev, wait);
  // The socket is read until it is empty: one service call reads a batch of
  // datagrams at most, and what is left would wait a round, or be lost to a
  // full socket buffer while rounds grow. The send tick is checked between
  // batches, so a long read never holds the sends back; a tick also ends the
  // round, so a socket that never runs dry cannot starve the round's other work.
  for (;;) {
    // A batch shorter than ENet's limit ended at an empty socket, unless a
    // connection event or events left from before cut it short.
    uint32_t read = d.host->totalReceivedPackets - before;
    bool more = read >= kReadBatch || (r > 0 && read == 0);
    while (r > 0) {
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
          more = true;
          d.OnConnect(ev.peer);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          more = true;
          d.OnDisconnect(ev.peer);
          break;
        case ENET_EVENT_TYPE_RECEIVE: {
          auto it =
              d.conns.find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ev.peer->data)));
          if (it != d.conns.end() && !it->second.doomed) {
            // Out of memory costs the peer whose message it was, never the process.
            try {
              d.HandlePacket(it->second, ev.packet->data, ev.packet->dataLength);
            } catch (const std::bad_alloc&) {
              d.Doom(it->second, "out of memory while handling its message");
            }
          }
          enet_packet_destroy(ev.packet);
          break;
        }
        case ENET_EVENT_TYPE_NONE:
          break;
      }
      r = enet_host_check_events(d.host, &ev);
    }
    if (r < 0 || sendIfDue() || !more) break;
    before = d.host->totalReceivedPackets;
    r = enet_host_service(d.host, &ev, 0);
  }
  try {
    d.DropSilent();
    d.CatchUpAll();
    d.LobbyTick();
  } catch (const std::bad_alloc&) {
    Debug::LogError("server: out of memory in a round; lobby updates wait for the next");
  }
  d.DropDoomed();
  d.PublishStats();
  sendIfDue();
}

void RoomServer::Run() {
  while (!impl_->stopping.load()) {
    try {
      RunOnce(5);
    } catch (const std::bad_alloc&) {
      Debug::LogError("server: out of memory; the round was cut short");
    }
  }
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
  s.refusedConnections = d.refused;
  s.helloTimeouts = d.helloTimeouts;
  s.droppedSlow = d.droppedSlow;
  s.queuedBytes = d.queuedNow;
  s.peakQueuedBytes = d.queuedPeak;
  s.peakPeerQueuedBytes = d.peerQueuedPeak;
  s.heldBytes = d.heldNow;
  s.peakHeldBytes = d.heldPeak;
  s.datagramsSent = d.datagramsOut;
  s.datagramsReceived = d.datagramsIn;
  return s;
}

}  // namespace orv::server
