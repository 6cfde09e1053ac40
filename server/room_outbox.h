#pragma once
// Where a room sends its messages: the server's transport. Rooms know
// connections only by id, which keeps the room rules free of ENet.
#include <cstdint>
#include <vector>

namespace orv::server {

class RoomOutbox {
 public:
  virtual ~RoomOutbox() = default;
  // One encoded message to several connections (reliable on channel 0,
  // unreliable sequenced on the stream channel).
  virtual void Send(const std::vector<uint32_t>& conns, const std::vector<uint8_t>& bytes,
                    uint8_t channel) = 0;
};

}  // namespace orv::server
