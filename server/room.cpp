#include "server/room.h"

#include <algorithm>

#include "platform/core/debug.h"

namespace orv::server {

using namespace orv::net;

namespace {

// A room may cache this many events of one player, so one player cannot
// crowd the others out of the room's quota.
constexpr size_t kMaxCachedEventsPerActor = 64;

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
           uint8_t serverMaxPlayers, RoomOutbox& outbox)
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
}

RoomState Room::state() const {
  if (members_.empty()) return RoomState::Disposed;
  if (!open_) return RoomState::Closed;
  if (members_.size() >= maxPlayers_) return RoomState::Full;
  return RoomState::Open;
}

std::optional<JoinError> Room::CheckJoin(const std::string& password) const {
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
    Warn("message " + std::to_string(static_cast<int>(M::kId)) + " over a size limit, not sent");
    return;
  }
  outbox_.Send(conns, scratch_, channel);
}

void Room::Warn(const std::string& what) const {
  Debug::LogWarning("room '" + name_ + "': " + what);
}

int32_t Room::Join(uint32_t conn, const std::string& nickname, const std::string& userId,
                   const Properties& props) {
  Member m;
  m.conn = conn;
  m.player.actorNumber = nextActor_++;
  m.player.nickname = nickname;
  m.player.userId = publishUserId_ ? userId : std::string();
  m.player.customProperties = props;
  members_.push_back(m);
  if (masterActor_ == 0) masterActor_ = m.player.actorNumber;
  listingChanged_ = true;

  RoomJoinedMsg snap;
  snap.name = name_;
  snap.scene = scene_;
  snap.localActor = m.player.actorNumber;
  snap.masterActor = masterActor_;
  snap.maxPlayers = maxPlayers_;
  snap.isOpen = open_;
  snap.isVisible = visible_;
  snap.roomProperties = props_;
  for (const Member& x : members_) snap.players.push_back(x.player);
  snap.views = views_;
  Send({conn}, snap);
  for (const EventReceivedMsg& e : cache_) Send({conn}, e);
  Send(OthersThan(conn), PlayerEnteredMsg{m.player});
  return m.player.actorNumber;
}

void Room::Leave(uint32_t conn) {
  auto it = std::find_if(members_.begin(), members_.end(),
                         [conn](const Member& m) { return m.conn == conn; });
  if (it == members_.end()) return;
  int32_t actor = it->player.actorNumber;
  members_.erase(it);
  listingChanged_ = true;

  std::vector<int32_t> gone;
  std::erase_if(views_, [&](const ViewSpawn& v) {
    if (v.owner != actor) return false;
    gone.push_back(v.viewId);
    return true;
  });
  std::erase_if(cache_, [actor](const EventReceivedMsg& e) { return e.sender == actor; });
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

void Room::OnSetProps(uint32_t conn, const Properties& changed) {
  Member* m = Find(conn);
  if (!m) return;
  MergeProperties(m->player.customProperties, changed);
  Send(Everyone(), PlayerPropsChangedMsg{m->player.actorNumber, changed});
}

void Room::OnSetScene(uint32_t conn, const std::string& scene) {
  Member* m = Find(conn);
  if (!m) return;
  if (m->player.actorNumber != masterActor_) {
    Warn("actor " + std::to_string(m->player.actorNumber) +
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
    Warn("object quota reached; instantiation by actor " + std::to_string(m->player.actorNumber) +
         " refused");
    return;
  }
  ViewSpawn v;
  v.viewId = actor * kFirstInstantiatedView + serial;
  v.owner = actor;
  v.templateName = msg.templateName;
  v.position = msg.position;
  v.rotation = msg.rotation;
  v.data = msg.data;
  views_.push_back(v);
  Send(Everyone(), InstantiatedMsg{v});
}

void Room::OnDestroy(uint32_t conn, int32_t viewId) {
  Member* m = Find(conn);
  if (!m) return;
  auto it = std::find_if(views_.begin(), views_.end(),
                         [viewId](const ViewSpawn& v) { return v.viewId == viewId; });
  if (it == views_.end() || it->owner != m->player.actorNumber) {
    Warn("actor " + std::to_string(m->player.actorNumber) + " may not destroy view " +
         std::to_string(viewId));
    return;
  }
  views_.erase(it);
  Send(Everyone(), ViewDestroyedMsg{viewId});
}

void Room::OnRpc(uint32_t conn, const RpcMsg& msg) {
  Member* m = Find(conn);
  if (!m) return;
  bool sceneView = msg.viewId > 0 && msg.viewId < kFirstInstantiatedView;
  bool known = sceneView || std::any_of(views_.begin(), views_.end(),
                                        [&](const ViewSpawn& v) { return v.viewId == msg.viewId; });
  if (!known) {
    Warn("call '" + msg.method + "' on unknown view " + std::to_string(msg.viewId) + " dropped");
    return;
  }
  RpcReceivedMsg out{msg.viewId, m->player.actorNumber, msg.method, msg.args};
  switch (static_cast<RpcTarget>(msg.target)) {
    case RpcTarget::All:
      Send(Everyone(), out);
      return;
    case RpcTarget::Others:
      Send(OthersThan(conn), out);
      return;
    case RpcTarget::Player: {
      Member* target = FindActor(msg.targetActor);
      if (!target) {
        Warn("call '" + msg.method + "' to absent actor " + std::to_string(msg.targetActor) +
             " dropped");
        return;
      }
      Send({target->conn}, out);
      return;
    }
  }
  Warn("call '" + msg.method + "' with unknown target dropped");
}

void Room::OnEvent(uint32_t conn, const RaiseEventMsg& msg) {
  Member* m = Find(conn);
  if (!m) return;
  EventReceivedMsg out{msg.code, m->player.actorNumber, msg.payload};
  if (msg.cache) {
    size_t mine = std::count_if(cache_.begin(), cache_.end(),
                                [&](const EventReceivedMsg& e) { return e.sender == out.sender; });
    if (cache_.size() >= kMaxCachedEventsPerRoom || mine >= kMaxCachedEventsPerActor) {
      Warn("event cache quota reached; event " + std::to_string(msg.code) + " of actor " +
           std::to_string(out.sender) + " delivered but not cached");
    } else {
      cache_.push_back(out);
    }
  }
  Send(OthersThan(conn), out);
}

void Room::OnStream(uint32_t conn, const StreamMsg& msg) {
  Member* m = Find(conn);
  if (!m) return;
  auto it = std::find_if(views_.begin(), views_.end(),
                         [&](const ViewSpawn& v) { return v.viewId == msg.viewId; });
  if (it == views_.end() || it->owner != m->player.actorNumber) return;  // not its object
  StreamDataMsg out;
  out.viewId = msg.viewId;
  out.sender = m->player.actorNumber;
  out.seq = msg.seq;
  out.data = msg.data;
  Send(OthersThan(conn), out, kStreamChannel);
}

}  // namespace orv::server
