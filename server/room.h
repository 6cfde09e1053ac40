#pragma once
// One room of the room server: its players, properties, networked objects,
// event cache and scene, and the rules of relaying between its members. The
// server routes decoded messages of a member here; the room stamps every
// relayed call, event and stream with the sender's actor number.
//
// Memory: everything the room keeps is counted in bytes against the server's
// HeldBudget, and its objects and cached events together against the room's
// own cache budget. A joiner's snapshot is not queued at once: the server
// pulls it message by message (NextSyncMessage) as the joiner's queue drains.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/messages.h"
#include "server/room_outbox.h"

namespace orv::server {

enum class RoomState : uint8_t {
  Open,      // joinable
  Full,      // every seat taken
  Closed,    // the creator closed it
  Disposed,  // last player left; about to be removed
};

const char* RoomStateName(RoomState state);

class Room {
 public:
  // The room's properties are held from here on (the caller checked they fit).
  Room(std::string name, const net::RoomOptions& options, std::string lobbyKey,
       uint8_t serverMaxPlayers, size_t maxCacheBytes, HeldBudget& budget, RoomOutbox& outbox);
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  const std::string& name() const { return name_; }
  const std::string& lobbyKey() const { return lobbyKey_; }
  RoomState state() const;
  size_t playerCount() const { return members_.size(); }
  bool isLocked() const { return !password_.empty(); }
  // Bytes of cached events and objects (at most maxCacheBytes).
  size_t cacheBytes() const { return cacheBytes_; }

  // Why a joiner with this password and these properties may not enter, or
  // nothing.
  std::optional<net::JoinError> CheckJoin(const std::string& password,
                                          const net::Properties& props) const;
  // Seats the connection (after CheckJoin) and announces it to the others.
  // Its snapshot follows through NextSyncMessage. Returns its actor number.
  int32_t Join(uint32_t conn, const std::string& nickname, const std::string& userId,
               const net::Properties& props);
  // The next message of the joiner's snapshot: the room with its players,
  // then its objects, then its cached events in the order raised, as they
  // stood when it joined (minus what went since). False once all is sent.
  bool NextSyncMessage(uint32_t conn, std::vector<uint8_t>& out);
  // Takes the connection out: its objects and cached events go, the others
  // hear of it and the master role moves on when needed.
  void Leave(uint32_t conn);

  // The lobby's view of this room.
  net::RoomInfo Listing() const;
  // True once after the listing changed.
  bool TakeListingChanged();

  // False (nothing changed) when the server's budget cannot hold the update.
  bool OnSetProps(uint32_t conn, const net::Properties& changed);
  void OnSetScene(uint32_t conn, const std::string& scene);
  void OnInstantiate(uint32_t conn, const net::InstantiateMsg& m);
  void OnDestroy(uint32_t conn, int32_t viewId);
  void OnRpc(uint32_t conn, const net::RpcMsg& m);
  void OnEvent(uint32_t conn, const net::RaiseEventMsg& m);
  void OnStream(uint32_t conn, const net::StreamMsg& m);

  int32_t masterActor() const { return masterActor_; }

 private:
  enum class SyncStage : uint8_t { Snapshot, Players, Views, Events, Done };
  // How far a joiner's snapshot has gone, and where it ends.
  struct SyncCursor {
    SyncStage stage = SyncStage::Snapshot;
    int32_t nextActor = 0, lastActor = 0;
    uint64_t nextSerial = 0, lastView = 0, lastEvent = 0;
  };
  struct Member {
    uint32_t conn;
    net::NetPlayer player;
    int32_t nextViewSerial = 1;
    size_t propsBytes = 0;  // held for player.customProperties
    size_t cachedBytes = 0;  // this player's share of the event cache
    size_t cachedEvents = 0;
    SyncCursor sync;
  };
  // Objects and cached events are kept encoded, as they are relayed, so a
  // joiner's copy costs nothing to make.
  struct Kept {
    uint64_t serial;
    int32_t id, owner;  // view number or event code; owner's actor
    std::vector<uint8_t> bytes;
    size_t weight() const;
  };

  Member* Find(uint32_t conn);
  Member* FindActor(int32_t actor);
  std::vector<uint32_t> Everyone() const;
  std::vector<uint32_t> OthersThan(uint32_t conn) const;
  template <class M>
  void Send(const std::vector<uint32_t>& conns, const M& m,
            uint8_t channel = net::kReliableChannel);
  void Warn(uint32_t conn, const std::string& what);
  // Takes bytes for the object or event cache; false (with a warning) when
  // the room's or the server's budget is spent.
  bool KeepCached(uint32_t conn, size_t bytes, const char* what);
  void DropCached(size_t bytes);
  bool NextSnapshot(Member& m, std::vector<uint8_t>& out);
  bool NextPlayers(Member& m, std::vector<uint8_t>& out);
  static bool NextKept(const std::vector<Kept>& list, uint64_t last, SyncCursor& sync,
                       std::vector<uint8_t>& out);

  std::string name_, lobbyKey_, password_, scene_;
  uint8_t maxPlayers_;
  bool open_, visible_, publishUserId_;
  net::Properties props_;
  size_t propsBytes_ = 0;
  std::vector<std::string> lobbyKeys_;
  std::vector<Member> members_;  // in joining order
  int32_t nextActor_ = 1;
  int32_t masterActor_ = 0;
  std::vector<Kept> views_;  // in creation order
  std::vector<Kept> cache_;  // in the order raised
  uint64_t nextSerial_ = 1;
  size_t cacheBytes_ = 0, maxCacheBytes_;
  bool listingChanged_ = true;
  HeldBudget& budget_;
  RoomOutbox& outbox_;
  std::vector<uint8_t> scratch_;
};

}  // namespace orv::server
