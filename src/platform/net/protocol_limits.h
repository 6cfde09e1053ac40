#pragma once
// Sizes and quotas shared by the room server and the client. The server
// enforces them; the client stays inside them so it is never refused.
#include <cstddef>
#include <cstdint>

namespace orv::net {

// Bumped whenever a message layout changes; a mismatch is refused at hello.
inline constexpr uint16_t kProtocolVersion = 2;

inline constexpr size_t kMaxMessageBytes = 64 * 1024;
inline constexpr size_t kMaxNameBytes = 64;           // room, lobby, nickname, method
inline constexpr size_t kMaxIdBytes = 128;            // app id, game version, user id
inline constexpr size_t kMaxStringBytes = 32 * 1024;  // one string value
inline constexpr size_t kMaxArrayItems = 256;
inline constexpr size_t kMaxValueDepth = 4;
// Values in one message, all levels counted, and what they may weigh once
// decoded: a 1-byte null on the wire is a whole value in memory.
inline constexpr size_t kMaxValuesPerMessage = 4096;
inline constexpr size_t kMaxDecodedBytes = 256 * 1024;
inline constexpr size_t kMaxPropertyKeys = 64;
inline constexpr size_t kMaxPropertiesBytes = 48 * 1024;  // one player's or room's table
inline constexpr size_t kMaxStreamBytes = 1024;
inline constexpr size_t kMaxRoomsListed = 2000;  // in one room-list message
// What one room shows in the lobby (its lobby-visible properties, encoded).
inline constexpr size_t kMaxLobbyPropertiesBytes = 256;
inline constexpr uint8_t kMaxPlayersPerRoom = 32;

// Room-cached events and instantiated objects: quotas per room.
inline constexpr size_t kMaxCachedEventsPerRoom = 512;
inline constexpr size_t kMaxViewsPerRoom = 256;

// View numbers below this belong to objects of the scene itself (shared by
// everybody); instantiated objects get numbers from here on.
inline constexpr int32_t kFirstInstantiatedView = 1000;

// The lobby-visible key that marks a locked room. Lobby members and room
// members only ever see a placeholder under it, never the password.
inline constexpr const char* kLockKey = "p";
inline constexpr const char* kLockedPlaceholder = "*";

// ENet disconnect data: why the server closed a connection.
enum class DisconnectCode : uint32_t {
  None = 0,      // no reason given (the client left, or a timeout)
  Shutdown = 1,  // the server is stopping
  Refused = 2,   // the hello was refused or the server is full
  TooSlow = 3,   // more was waiting to go out to the client than its budget
  NoHello = 4,   // the client did not say hello in time
};

// ENet channels.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kStreamChannel = 1;
inline constexpr uint8_t kChannelCount = 2;

}  // namespace orv::net
