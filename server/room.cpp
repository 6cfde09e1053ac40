#include "server/room.h"

#include <algorithm>

#include "server/log_text.h"

namespace orv::server {

using namespace orv::net;

namespace {

// A room may cache this many events of one player, and this share of its
// cache budget, so one player cannot crowd the others out of the room's quota.
constexpr size_t kMaxCachedEventsPerActor = 64;
constexpr size_t kCacheShareDivisor = 4;
// What keeping one object or event costs beside its bytes.
constexpr size_t kKeptOverhead = 64;

bool SameSecret(const std::string& a, const std::string& b) {
  // Length-independent loop so timing says little about the password.
  unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    diff |= static_cast<unsigned>(a[i]) ^ static_cast<unsigned>(i < b.size() ? b[i] : 0);
  }
  return diff == 0;
}

}  // namespace

const char* RoomStateName(RoomState state) {
  switch (state) {
    case RoomState::Open:
      return "open";
    case RoomState::Full:
      return "full";
    case RoomState::Closed:
      return "closed";
    case RoomState::Disposed:
      return "disposed";
  }
  return "?";
}

Room::Room(std::string name, const RoomOptions& options, std::string lobbyKey,
           uint8_t serverMaxPlayers, size_t maxCacheBytes, HeldBudget& budget,
           RoomOutbox& outbox)
    : name_(std::move(name)),
      lobbyKey_(std::move(lobbyKey)),
      password_(options.password),
      maxPlayers_(options.maxPlayers == 0 ? serverMaxPlayers
                                          : std::min(options.maxPlayers, serverMaxPlayers)),
      open_(options.isOpen),
      visible_(options.isVisible),
      publishUserId_(options.publishUserId),
      props_(options.customProperties),
      lobbyKeys_(options.lobbyProperties),
      maxCacheBytes_(maxCacheBytes),
      budget_(budget),
      outbox_(outbox) {
  // A password given as the lock property is moved out of sight: everybody,
  // lobby and room alike, sees only that the room is locked.
  auto lock = props_.find(kLockKey);
  if (password_.empty() && lock != props_.end() && lock->second.type() == ValueType::String)
    password_ = lock->second.AsString();
  if (!password_.empty()) {
    props_[kLockKey] = NetValue(kLockedPlaceholder);
    if (std::find(lobbyKeys_.begin(), lobbyKeys_.end(), kLockKey) == lobbyKeys_.end())
      lobbyKeys_.push_back(kLockKey);
  }
  propsBytes_ = HeldBytes(props_);
  budget_.held += propsBytes_;
  budget_.peak = std::max(budget_.peak, budget_.held);
}

Room::~Room() {
  size_t held = propsBytes_ + cacheBytes_;
  for (const Member& m : members_) held += m.propsBytes;
  budget_.Give(held);
}

size_t Room::Kept::weight() const { return bytes.size() + kKeptOverhead; }

RoomState Room::state() const {
  if (members_.empty()) return RoomState::Disposed;
  if (!open_) return RoomState::Closed;
  if (members_.size() >= maxPlayers_) return RoomState::Full;
  return RoomState::Open;
}

std::optional<JoinError> Room::CheckJoin(const std::string& password,
                                         const Properties& props) const {
  switch (state()) {
    case RoomState::Disposed:
      return JoinError::RoomNotFound;
    case RoomState::Closed:
      return JoinError::RoomClosed;
    case RoomState::Full:
      return JoinError::RoomFull;
    case RoomState::Open:
      break;
  }
  if (!password_.empty() && !SameSecret(password_, password)) return JoinError::WrongPassword;
  if (budget_.held + HeldBytes(props) > budget_.limit) return JoinError::ServerBusy;
  return std::nullopt;
}

Room::Member* Room::Find(uint32_t conn) {
  for (Member& m : members_)
    if (m.conn == conn) return &m;
  return nullptr;
}

Room::Member* Room::FindActor(int32_t actor) {
  for (Member& m : members_)
    if (m.player.actorNumber == actor) return &m;
  return nullptr;
}

std::vector<uint32_t> Room::Everyone() const {
  std::vector<uint32_t> out;
  out.reserve(members_.size());
  for (const Member& m : members_) out.push_back(m.conn);
  return out;
}

std::vector<uint32_t> Room::OthersThan(uint32_t conn) const {
  std::vector<uint32_t> out;
  out.reserve(members_.size());
  for (const Member& m : members_)
    if (m.conn != conn) out.push_back(m.conn);
  return out;
}

template <class M>
void Room::Send(const std::vector<uint32_t>& conns, const M& m, uint8_t channel) {
  if (conns.empty()) return;
  if (!Encode(m, scratch_)) {
    Warn(conns.front(), "message " + std::to_string(static_cast<int>(M::kId)) +
                            " over a size limit, not sent");
    return;
  }
  outbox_.Send(conns, scratch_, channel);
}

void Room::Warn(uint32_t conn, const std::string& what) {
  outbox_.Warn(conn, "room " + LogText(name_) + ": " + what);
}

bool Room::KeepCached(uint32_t conn, size_t bytes, const char* what) {
  if (cacheBytes_ + bytes > maxCacheBytes_) {
    Warn(conn, std::string("cache budget of ") + std::to_string(maxCacheBytes_) +
                   " bytes spent; " + what);
    return false;
  }
  if (!budget_.Take(bytes)) {
    Warn(conn, std::string("server memory budget spent; ") + what);
    return false;
  }
  cacheBytes_ += bytes;
  return true;
}

void Room::DropCached(size_t bytes) {
  cacheBytes_ -= std::min(bytes, cacheBytes_);
  budget_.Give(bytes);
}

int32_t Room::Join(uint32_t conn, const std::string& nickname, const std::string& userId,
                   const Properties& props) {
  Member m;
  m.conn = conn;
  m.player.actorNumber = nextActor_++;
  m.player.nickname = nickname;
  m.player.userId = publishUserId_ ? userId : std::string();
  m.player.customProperties = props;
  m.propsBytes = HeldBytes(props);
  budget_.held += m.propsBytes;  // CheckJoin saw it fit
  budget_.peak = std::max(budget_.peak, budget_.held);
  // The snapshot shows the room as it is now; what changes later reaches
  // the joiner as ordinary updates queued behind it.
  m.sync.lastActor = m.player.actorNumber;
  m.sync.lastView = views_.empty() ? 0 : views_.back().serial;
  m.sync.lastEvent = cache_.empty() ? 0 : cache_.back().serial;
  members_.push_back(m);
  if (masterActor_ == 0) masterActor_ = m.player.actorNumber;
  listingChanged_ = true;
  Send(OthersThan(conn), PlayerEnteredMsg{m.player});
  return m.player.actorNumber;
}

bool Room::NextSyncMessage(uint32_t conn, std::vector<uint8_t>& out) {
  Member* m = Find(conn);
  if (!m) return false;
  SyncCursor& sync = m->sync;
  switch (sync.stage) {
    case SyncStage::Snapshot:
      return NextSnapshot(*m, out);
    case SyncStage::Players:
      return NextPlayers(*m, out);
    case SyncStage::Views:
      if (NextKept(views_, sync.lastView, sync, out)) return true;
      sync.stage = SyncStage::Events;
      sync.nextSerial = 0;
      [[fallthrough]];
    case SyncStage::Events:
      if (NextKept(cache_, sync.lastEvent, sync, out)) return true;
      sync.stage = SyncStage::Done;
      [[fallthrough]];
    case SyncStage::Done:
      return false;
  }
  return false;
}

namespace {

// Fills `players` from `from` while the message stays within one packet.
// `base` is the encoded size without players.
template <class It>
It FitPlayers(It from, It end, int32_t lastActor, size_t base, std::vector<NetPlayer>& players,
              std::vector<uint8_t>& scratch) {
  size_t size = base;
  for (; from != end && from->player.actorNumber <= lastActor; ++from) {
    scratch.clear();
    Archive a = Archive::Writer(scratch);
    NetPlayer copy = from->player;
    copy.serialise(a);
    if (size + scratch.size() > kMaxMessageBytes) break;
    size += scratch.size();
    players.push_back(from->player);
  }
  return from;
}

}  // namespace

bool Room::NextSnapshot(Member& m, std::vector<uint8_t>& out) {
  RoomJoinedMsg snap;
  snap.name = name_;
  snap.scene = scene_;
  snap.localActor = m.player.actorNumber;
  snap.masterActor = masterActor_;
  snap.maxPlayers = maxPlayers_;
  snap.isOpen = open_;
  snap.isVisible = visible_;
  snap.roomProperties = props_;
  Encode(snap, out);
  auto next = FitPlayers(members_.begin(), members_.end(), m.sync.lastActor, out.size(),
                         snap.players, scratch_);
  snap.complete = next == members_.end() || next->player.actorNumber > m.sync.lastActor;
  m.sync.nextActor = next == members_.end() ? nextActor_ : next->player.actorNumber;
  m.sync.stage = snap.complete ? SyncStage::Views : SyncStage::Players;
  m.sync.nextSerial = 0;
  return Encode(snap, out);
}

bool Room::NextPlayers(Member& m, std::vector<uint8_t>& out) {
  RoomPlayersMsg part;
  Encode(part, out);
  auto from = std::find_if(members_.begin(), members_.end(), [&](const Member& x) {
    return x.player.actorNumber >= m.sync.nextActor;
  });
  auto next = FitPlayers(from, members_.end(), m.sync.lastActor, out.size(), part.players,
                         scratch_);
  part.complete = next == members_.end() || next->player.actorNumber > m.sync.lastActor;
  m.sync.nextActor = next == members_.end() ? nextActor_ : next->player.actorNumber;
  if (part.complete) m.sync.stage = SyncStage::Views;
  return Encode(part, out);
}

bool Room::NextKept(const std::vector<Kept>& list, uint64_t last, SyncCursor& sync,
                    std::vector<uint8_t>& out) {
  auto it = std::lower_bound(list.begin(), list.end(), sync.nextSerial,
                             [](const Kept& k, uint64_t serial) { return k.serial < serial; });
  if (it == list.end() || it->serial > last) return false;
  out = it->bytes;
  sync.nextSerial = it->serial + 1;
  return true;
}

void Room::Leave(uint32_t conn) {
  auto it = std::find_if(members_.begin(), members_.end(),
                         [conn](const Member& m) { return m.conn == conn; });
  if (it == members_.end()) return;
  int32_t actor = it->player.actorNumber;
  budget_.Give(it->propsBytes);
  members_.erase(it);
  listingChanged_ = true;

  std::vector<int32_t> gone;
  std::erase_if(views_, [&](const Kept& v) {
    if (v.owner != actor) return false;
    gone.push_back(v.id);
    DropCached(v.weight());
    return true;
  });
  std::erase_if(cache_, [&](const Kept& e) {
    if (e.owner != actor) return false;
    DropCached(e.weight());
    return true;
  });
  if (members_.empty()) return;

  std::vector<uint32_t> all = Everyone();
  for (int32_t viewId : gone) Send(all, ViewDestroyedMsg{viewId});
  Send(all, PlayerLeftMsg{actor});
  if (actor == masterActor_) {
    // The longest-present player takes over.
    masterActor_ = members_.front().player.actorNumber;
    Send(all, MasterSwitchedMsg{masterActor_});
  }
}

RoomInfo Room::Listing() const {
  RoomInfo r;
  r.name = name_;
  r.playerCount = static_cast<uint8_t>(std::min<size_t>(members_.size(), 255));
  r.maxPlayers = maxPlayers_;
  r.isOpen = open_;
  r.isVisible = visible_;
  r.removedFromList = members_.empty() || !open_ || !visible_;
  for (const std::string& key : lobbyKeys_) {
    auto it = props_.find(key);
    if (it != props_.end()) r.lobbyProperties[key] = it->second;
  }
  return r;
}

bool Room::TakeListingChanged() {
  bool changed = listingChanged_;
  listingChanged_ = false;
  return changed;
}

bool Room::OnSetProps(uint32_t conn, const Properties& changed) {
  Member* m = Find(conn);
  if (!m) return true;
  Properties merged = m->player.customProperties;
  MergeProperties(merged, changed);
  size_t bytes = HeldBytes(merged);
  if (bytes > m->propsBytes && !budget_.Take(bytes - m->propsBytes)) return false;
  if (bytes < m->propsBytes) budget_.Give(m->propsBytes - bytes);
  m->propsBytes = bytes;
  m->player.customProperties = std::move(merged);
  Send(Everyone(), PlayerPropsChangedMsg{m->player.actorNumber, changed});
  return true;
}

void Room::OnSetScene(uint32_t conn, const std::string& scene) {
  Member* m = Find(conn);
  if (!m) return;
  if (m->player.actorNumber != masterActor_) {
    Warn(conn, "actor " + std::to_string(m->player.actorNumber) +
                   " is not the master client; scene change ignored");
    return;
  }
  scene_ = scene;
  Send(OthersThan(conn), SceneChangedMsg{scene});
}

void Room::OnInstantiate(uint32_t conn, const InstantiateMsg& msg) {
  Member* m = Find(conn);
  if (!m) return;
  // The client numbered the view itself (actor * 1000 + serial, one serial
  // per request, refused or not); counting the same way, both agree without
  // the server trusting a number from the client.
  int32_t actor = m->player.actorNumber;
  int32_t serial = m->nextViewSerial++;
  if (views_.size() >= kMaxViewsPerRoom || serial >= kFirstInstantiatedView) {
    Warn(conn, "object quota reached; instantiation by actor " + std::to_string(actor) +
                   " refused");
    return;
  }
  InstantiatedMsg out;
  out.view.viewId = actor * kFirstInstantiatedView + serial;
  out.view.owner = actor;
  out.view.templateName = msg.templateName;
  out.view.position = msg.position;
  out.view.rotation = msg.rotation;
  out.view.data = msg.data;
  Kept v{nextSerial_, out.view.viewId, actor, {}};
  if (!Encode(out, v.bytes)) {
    Warn(conn, "instantiation over the message size refused");
    return;
  }
  if (!KeepCached(conn, v.weight(), "instantiation refused")) return;
  ++nextSerial_;
  views_.push_back(std::move(v));
  outbox_.Send(Everyone(), views_.back().bytes, kReliableChannel);
}

void Room::OnDestroy(uint32_t conn, int32_t viewId) {
  Member* m = Find(conn);
  if (!m) return;
  auto it = std::find_if(views_.begin(), views_.end(),
                         [viewId](const Kept& v) { return v.id == viewId; });
  if (it == views_.end() || it->owner != m->player.actorNumber) {
    Warn(conn, "actor " + std::to_string(m->player.actorNumber) + " may not destroy view " +
                   std::to_string(viewId));
    return;
  }
  DropCached(it->weight());
  views_.erase(it);
  Send(Everyone(), ViewDestroyedMsg{viewId});
}

void Room::OnRpc(uint32_t conn, const RpcMsg& msg) {
  Member* m = Find(conn);
  if (!m) return;
  bool sceneView = msg.viewId > 0 && msg.viewId < kFirstInstantiatedView;
  bool known = sceneView || std::any_of(views_.begin(), views_.end(),
                                        [&](const Kept& v) { return v.id == msg.viewId; });
  if (!known) {
    Warn(conn, "call " + LogText(msg.method) + " on unknown view " + std::to_string(msg.viewId) +
                   " dropped");
    return;
  }
  RpcReceivedMsg out{msg.viewId, m->player.actorNumber, msg.method, msg.args};
  switch (msg.target) {
    case RpcTarget::All:
      Send(Everyone(), out);
      return;
    case RpcTarget::Others:
      Send(OthersThan(conn), out);
      return;
    case RpcTarget::Player: {
      Member* target = FindActor(msg.targetActor);
      if (!target) {
        Warn(conn, "call " + LogText(msg.method) + " to absent actor " +
                       std::to_string(msg.targetActor) + " dropped");
        return;
      }
      Send({target->conn}, out);
      return;
    }
  }
  Warn(conn, "call " + LogText(msg.method) + " with unknown target dropped");
}

void Room::OnEvent(uint32_t conn, const RaiseEventMsg& msg) {
  Member* m = Find(conn);
  if (!m) return;
  EventReceivedMsg out{msg.code, m->player.actorNumber, msg.payload};
  if (!Encode(out, scratch_)) {
    Warn(conn, "event over the message size dropped");
    return;
  }
  if (msg.cache) {
    Kept e{nextSerial_, msg.code, out.sender, scratch_};
    size_t share = maxCacheBytes_ / kCacheShareDivisor;
    if (cache_.size() >= kMaxCachedEventsPerRoom || m->cachedEvents >= kMaxCachedEventsPerActor ||
        m->cachedBytes + e.weight() > share) {
      Warn(conn, "event cache quota reached; event " + std::to_string(msg.code) + " of actor " +
                     std::to_string(out.sender) + " delivered but not cached");
    } else if (KeepCached(conn, e.weight(), "event delivered but not cached")) {
      ++nextSerial_;
      ++m->cachedEvents;
      m->cachedBytes += e.weight();
      cache_.push_back(std::move(e));
    }
  }
  outbox_.Send(OthersThan(conn), scratch_, kReliableChannel);
}

void Room::OnStream(uint32_t conn, const StreamMsg& msg) {
  Member* m = Find(conn);
  if (!m) return;
  auto it = std::find_if(views_.begin(), views_.end(),
                         [&](const Kept& v) { return v.id == msg.viewId; });
  if (it == views_.end() || it->owner != m->player.actorNumber) return;  // not its object
  StreamDataMsg out;
  out.viewId = msg.viewId;
  out.sender = m->player.actorNumber;
  out.seq = msg.seq;
  out.data = msg.data;
  Send(OthersThan(conn), out, kStreamChannel);
}

}  // namespace orv::server
