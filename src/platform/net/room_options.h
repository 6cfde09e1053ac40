#pragma once
// Options of a room, given when it is created.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/archive.h"
#include "platform/net/net_value.h"
#include "platform/net/protocol_limits.h"

namespace orv::net {

struct RoomOptions {
  uint8_t maxPlayers = 6;  // 0: the server's maximum
  bool isVisible = true;
  bool isOpen = true;
  bool publishUserId = false;
  Properties customProperties;
  std::vector<std::string> lobbyProperties;  // keys of customProperties shown in the lobby
  // Non-empty: the room is locked; joiners must give the same password. A
  // string under kLockKey in customProperties is taken as the password too.
  std::string password;

  void serialise(Archive& a) {
    a.U8(maxPlayers);
    a.Bool(isVisible);
    a.Bool(isOpen);
    a.Bool(publishUserId);
    a.Props(customProperties);
    a.List(lobbyProperties, kMaxPropertyKeys,
           [](Archive& x, std::string& s) { x.Str(s, kMaxNameBytes); });
    a.Str(password, kMaxNameBytes);
  }
};

}  // namespace orv::net
