#pragma once
// A player of the current room as every client sees it.
#include <cstdint>
#include <string>

#include "platform/net/archive.h"
#include "platform/net/net_value.h"
#include "platform/net/protocol_limits.h"

namespace orv::net {

struct NetPlayer {
  int32_t actorNumber = 0;  // 1, 2, ... in joining order; never reused in a room
  std::string nickname;
  std::string userId;  // empty unless the room publishes user ids
  Properties customProperties;

  void serialise(Archive& a) {
    a.I32(actorNumber);
    a.Str(nickname, kMaxNameBytes);
    a.Str(userId, kMaxIdBytes);
    a.Props(customProperties);
  }
};

}  // namespace orv::net
