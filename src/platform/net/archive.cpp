#include "platform/net/archive.h"

#include <cstring>

#include "platform/net/protocol_limits.h"

namespace orv::net {

void Archive::Fail(const char* why) {
  if (error_ == nullptr) error_ = why;
}

void Archive::Raw(void* p, size_t n) {
  if (writing()) {
    const auto* b = static_cast<const uint8_t*>(p);
    out_->insert(out_->end(), b, b + n);
    return;
  }
  if (!ok() || n > size_ - pos_) {
    Fail("truncated message");
    std::memset(p, 0, n);
    return;
  }
  std::memcpy(p, in_ + pos_, n);
  pos_ += n;
}

void Archive::U8(uint8_t& v) { Raw(&v, 1); }

void Archive::U16(uint16_t& v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Raw(b, 2);
  if (reading()) v = static_cast<uint16_t>(b[0] | (b[1] << 8));
}

void Archive::I16(int16_t& v) {
  uint16_t u = static_cast<uint16_t>(v);
  U16(u);
  v = static_cast<int16_t>(u);
}

void Archive::U32(uint32_t& v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  Raw(b, 4);
  if (reading()) {
    v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  }
}

void Archive::I32(int32_t& v) {
  uint32_t u = static_cast<uint32_t>(v);
  U32(u);
  v = static_cast<int32_t>(u);
}

void Archive::F32(float& v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  U32(u);
  std::memcpy(&v, &u, 4);
}

void Archive::Bool(bool& v) {
  uint8_t b = v ? 1 : 0;
  U8(b);
  if (reading()) {
    if (b > 1) Fail("bad bool");
    v = b == 1;
  }
}

void Archive::Str(std::string& v, size_t maxBytes) {
  if (writing() && v.size() > maxBytes) Fail("string too long");
  uint32_t n = static_cast<uint32_t>(v.size());
  U32(n);
  if (writing()) {
    out_->insert(out_->end(), v.begin(), v.end());
    return;
  }
  if (n > maxBytes) Fail("string too long");
  if (!ok() || n > size_ - pos_) {
    Fail("truncated string");
    v.clear();
    return;
  }
  v.assign(reinterpret_cast<const char*>(in_ + pos_), n);
  pos_ += n;
}

void Archive::Bytes(std::vector<uint8_t>& v, size_t maxBytes) {
  if (writing() && v.size() > maxBytes) Fail("byte blob too long");
  uint32_t n = static_cast<uint32_t>(v.size());
  U32(n);
  if (writing()) {
    out_->insert(out_->end(), v.begin(), v.end());
    return;
  }
  if (n > maxBytes) Fail("byte blob too long");
  if (!ok() || n > size_ - pos_) {
    Fail("truncated byte blob");
    v.clear();
    return;
  }
  v.assign(in_ + pos_, in_ + pos_ + n);
  pos_ += n;
}

void Archive::Vec3(Vector3& v) {
  F32(v.x);
  F32(v.y);
  F32(v.z);
}

void Archive::Quat(Quaternion& v) {
  F32(v.x);
  F32(v.y);
  F32(v.z);
  F32(v.w);
}

void Archive::Weigh(size_t bytes) {
  decodedBytes_ += bytes;
  if (decodedBytes_ > kMaxDecodedBytes) Fail("values too heavy once decoded");
}

void Archive::Value(NetValue& v) { ValueAt(v, 0); }

void Archive::Values(NetValue::Array& v) {
  List(v, kMaxArrayItems, [](Archive& a, NetValue& item) { a.Value(item); });
}

void Archive::ValueAt(NetValue& v, size_t depth) {
  if (depth > kMaxValueDepth) {
    Fail("values nested too deeply");
    return;
  }
  uint8_t tag = static_cast<uint8_t>(v.type());
  U8(tag);
  if (!ok()) return;
  auto& s = v.storage();
  if (reading()) {
    if (++values_ > kMaxValuesPerMessage) {
      Fail("too many values in one message");
      return;
    }
    Weigh(sizeof(NetValue));
    if (!ok()) return;
    switch (static_cast<ValueType>(tag)) {
      case ValueType::Null:
        s = std::monostate{};
        break;
      case ValueType::Bool:
        s = false;
        break;
      case ValueType::Byte:
        s = uint8_t{0};
        break;
      case ValueType::Int:
        s = int32_t{0};
        break;
      case ValueType::Float:
        s = 0.0f;
        break;
      case ValueType::String:
        s = std::string();
        break;
      case ValueType::Vector3:
        s = Vector3();
        break;
      case ValueType::Quaternion:
        s = Quaternion();
        break;
      case ValueType::Array:
        s = NetValue::Array();
        break;
      case ValueType::Player:
        s = PlayerRef();
        break;
      case ValueType::Bytes:
        s = ByteBlob();
        break;
      default:
        Fail("unknown value type");
        return;
    }
  }
  std::visit(
      [&](auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>)
          Bool(x);
        else if constexpr (std::is_same_v<T, uint8_t>)
          U8(x);
        else if constexpr (std::is_same_v<T, int32_t>)
          I32(x);
        else if constexpr (std::is_same_v<T, float>)
          F32(x);
        else if constexpr (std::is_same_v<T, std::string>) {
          Str(x, kMaxStringBytes);
          if (reading()) Weigh(x.size());
        }
        else if constexpr (std::is_same_v<T, Vector3>)
          Vec3(x);
        else if constexpr (std::is_same_v<T, Quaternion>)
          Quat(x);
        else if constexpr (std::is_same_v<T, PlayerRef>)
          I32(x.actor);
        else if constexpr (std::is_same_v<T, ByteBlob>) {
          Bytes(x.bytes, kMaxStringBytes);
          if (reading()) Weigh(x.bytes.size());
        }
        else if constexpr (std::is_same_v<T, NetValue::Array>)
          List(x, kMaxArrayItems,
               [depth](Archive& a, NetValue& item) { a.ValueAt(item, depth + 1); });
      },
      s);
}

void Archive::Props(Properties& v) {
  uint16_t n = static_cast<uint16_t>(v.size());
  if (writing() && v.size() > kMaxPropertyKeys) Fail("too many properties");
  U16(n);
  if (writing()) {
    for (auto& [key, value] : v) {
      std::string k = key;
      Str(k, kMaxNameBytes);
      Value(value);
    }
    return;
  }
  if (n > kMaxPropertyKeys) Fail("too many properties");
  v.clear();
  for (uint16_t i = 0; i < n && ok(); ++i) {
    std::string key;
    Str(key, kMaxNameBytes);
    NetValue value;
    Value(value);
    Weigh(kMapEntryBytes + key.size());
    if (ok()) v[std::move(key)] = std::move(value);
  }
}

}  // namespace orv::net
