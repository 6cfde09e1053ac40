#pragma once
// Where a room sends its messages and its warnings: the server's transport.
// Rooms know connections only by id, which keeps the room rules free of ENet.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::server {

// Bytes held for all rooms together (properties, objects, cached events).
// A room asks before it keeps anything and gives back what it lets go.
struct HeldBudget {
  size_t held = 0, peak = 0, limit = 0;
  bool Take(size_t bytes) {
    if (held + bytes > limit) return false;
    held += bytes;
    if (held > peak) peak = held;
    return true;
  }
  void Give(size_t bytes) { held -= bytes < held ? bytes : held; }
};

class RoomOutbox {
 public:
  virtual ~RoomOutbox() = default;
  // One encoded message to several connections (reliable on channel 0,
  // unreliable sequenced on the stream channel), in order after whatever is
  // already queued for each of them.
  virtual void Send(const std::vector<uint32_t>& conns, const std::vector<uint8_t>& bytes,
                    uint8_t channel) = 0;
  // A warning about something a connection did; the server rate-limits
  // these per connection.
  virtual void Warn(uint32_t conn, const std::string& what) = 0;
};

}  // namespace orv::server
