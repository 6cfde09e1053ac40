#pragma once
// One room of the room server: its players, properties, networked objects,
// event cache and scene, and the rules of relaying between its members. The
// server routes decoded messages of a member here; the room stamps every
// relayed call, event and stream with the sender's actor number.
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
  Room(std::string name, const net::RoomOptions& options, std::string lobbyKey,
       uint8_t serverMaxPlayers, RoomOutbox& outbox);

  const std::string& name() const { return name_; }
  const std::string& lobbyKey() const { return lobbyKey_; }
  RoomState state() const;
  size_t playerCount() const { return members_.size(); }
  bool isLocked() const { return !password_.empty(); }

  // Why a joiner with this password may not enter, or nothing.
  std::optional<net::JoinError> CheckJoin(const std::string& password) const;
  // Seats the connection, sends it the room snapshot and the cached events in
  // order, and announces it to the others. Returns its actor number.
  int32_t Join(uint32_t conn, const std::string& nickname, const std::string& userId,
               const net::Properties& props);
  // Takes the connection out: its objects and cached events go, the others
  // hear of it and the master role moves on when needed.
  void Leave(uint32_t conn);

  // The lobby's view of this room.
  net::RoomInfo Listing() const;
  // True once after the listing changed.
  bool TakeListingChanged();

  void OnSetProps(uint32_t conn, const net::Properties& changed);
  void OnSetScene(uint32_t conn, const std::string& scene);
  void OnInstantiate(uint32_t conn, const net::InstantiateMsg& m);
  void OnDestroy(uint32_t conn, int32_t viewId);
  void OnRpc(uint32_t conn, const net::RpcMsg& m);
  void OnEvent(uint32_t conn, const net::RaiseEventMsg& m);
  void OnStream(uint32_t conn, const net::StreamMsg& m);

  int32_t masterActor() const { return masterActor_; }

 private:
  struct Member {
    uint32_t conn;
    net::NetPlayer player;
    int32_t nextViewSerial = 1;
  };

  Member* Find(uint32_t conn);
  Member* FindActor(int32_t actor);
  std::vector<uint32_t> Everyone() const;
  std::vector<uint32_t> OthersThan(uint32_t conn) const;
  template <class M>
  void Send(const std::vector<uint32_t>& conns, const M& m,
            uint8_t channel = net::kReliableChannel);
  void Warn(const std::string& what) const;

  std::string name_, lobbyKey_, password_, scene_;
  uint8_t maxPlayers_;
  bool open_, visible_, publishUserId_;
  net::Properties props_;
  std::vector<std::string> lobbyKeys_;
  std::vector<Member> members_;  // in joining order
  int32_t nextActor_ = 1;
  int32_t masterActor_ = 0;
  std::vector<net::ViewSpawn> views_;
  std::vector<net::EventReceivedMsg> cache_;  // in the order raised
  bool listingChanged_ = true;
  RoomOutbox& outbox_;
  std::vector<uint8_t> scratch_;
};

}  // namespace orv::server
