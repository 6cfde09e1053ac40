#pragma once
// One room as the lobby lists it. Room-list updates carry only changed rooms.
#include <cstdint>
#include <string>

#include "platform/net/archive.h"
#include "platform/net/net_value.h"
#include "platform/net/protocol_limits.h"

namespace orv::net {

struct RoomInfo {
  std::string name;
  uint8_t playerCount = 0;
  uint8_t maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  bool removedFromList = false;  // gone, closed or hidden: drop it from the list
  Properties lobbyProperties;    // only the keys the room chose to show

  bool isLocked() const { return lobbyProperties.count(kLockKey) != 0; }

  void serialise(Archive& a) {
    a.Str(name, kMaxNameBytes);
    a.U8(playerCount);
    a.U8(maxPlayers);
    a.Bool(isOpen);
    a.Bool(isVisible);
    a.Bool(removedFromList);
    a.Props(lobbyProperties);
  }
};

}  // namespace orv::net
