#pragma once
// A typed value carried by the network: property values, remote-call
// arguments and event payloads. Receivers check the type before use, so a
// payload of the wrong shape is recognisable rather than misread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace orv::net {

// An actor number inside a room, as a value (a "player" argument).
struct PlayerRef {
  int32_t actor = 0;
  bool operator==(const PlayerRef&) const = default;
};

// Opaque bytes, e.g. compressed text.
struct ByteBlob {
  std::vector<uint8_t> bytes;
  bool operator==(const ByteBlob&) const = default;
};

enum class ValueType : uint8_t {
  Null = 0,
  Bool = 1,
  Byte = 2,
  Int = 3,
  Float = 4,
  String = 5,
  Vector3 = 6,
  Quaternion = 7,
  Array = 8,
  Player = 9,
  Bytes = 10,
};

class NetValue {
 public:
  using Array = std::vector<NetValue>;

  NetValue() = default;
  NetValue(bool v) : v_(v) {}
  NetValue(uint8_t v) : v_(v) {}
  NetValue(int32_t v) : v_(v) {}
  NetValue(float v) : v_(v) {}
  NetValue(std::string v) : v_(std::move(v)) {}
  NetValue(const char* v) : v_(std::string(v)) {}
  NetValue(Vector3 v) : v_(v) {}
  NetValue(Quaternion v) : v_(v) {}
  NetValue(Array v) : v_(std::move(v)) {}
  NetValue(PlayerRef v) : v_(v) {}
  NetValue(ByteBlob v) : v_(std::move(v)) {}

  ValueType type() const { return static_cast<ValueType>(v_.index()); }
  bool isNull() const { return type() == ValueType::Null; }

  // Typed reads: the value when it has that type, otherwise the fallback.
  bool AsBool(bool fallback = false) const { return Get<bool>(fallback); }
  uint8_t AsByte(uint8_t fallback = 0) const { return Get<uint8_t>(fallback); }
  int32_t AsInt(int32_t fallback = 0) const { return Get<int32_t>(fallback); }
  float AsFloat(float fallback = 0) const { return Get<float>(fallback); }
  const std::string& AsString() const;
  Vector3 AsVector3() const { return Get<Vector3>(Vector3::zero()); }
  Quaternion AsQuaternion() const { return Get<Quaternion>(Quaternion::identity()); }
  const Array& AsArray() const;
  int32_t AsPlayer(int32_t fallback = 0) const { return Get<PlayerRef>({fallback}).actor; }
  const ByteBlob& AsBytes() const;

  bool operator==(const NetValue& o) const { return v_ == o.v_; }

  // Raw access for the wire encoder.
  using Storage = std::variant<std::monostate, bool, uint8_t, int32_t, float, std::string, Vector3,
                               Quaternion, Array, PlayerRef, ByteBlob>;
  Storage& storage() { return v_; }
  const Storage& storage() const { return v_; }

 private:
  template <class T>
  T Get(T fallback) const {
    const T* p = std::get_if<T>(&v_);
    return p ? *p : fallback;
  }
  Storage v_;
};

// Custom properties of a player or a room. In an update a Null value removes
// the key.
using Properties = std::map<std::string, NetValue>;

// Applies an update to a property table: Null values remove their key.
void MergeProperties(Properties& into, const Properties& update);

// What a value or a table holds in memory, roughly: every value its own size
// plus the bytes of its text, blob or items; every table entry a map node.
// Budgets count this, not the wire size, so a 1-byte null costs what it weighs.
inline constexpr size_t kMapEntryBytes = 64;
size_t HeldBytes(const NetValue& v);
size_t HeldBytes(const NetValue::Array& values);
size_t HeldBytes(const Properties& props);

}  // namespace orv::net
