#include "platform/net/net_value.h"

namespace orv::net {

const std::string& NetValue::AsString() const {
  static const std::string kEmpty;
  const std::string* p = std::get_if<std::string>(&v_);
  return p ? *p : kEmpty;
}

const NetValue::Array& NetValue::AsArray() const {
  static const Array kEmpty;
  const Array* p = std::get_if<Array>(&v_);
  return p ? *p : kEmpty;
}

const ByteBlob& NetValue::AsBytes() const {
  static const ByteBlob kEmpty;
  const ByteBlob* p = std::get_if<ByteBlob>(&v_);
  return p ? *p : kEmpty;
}

void MergeProperties(Properties& into, const Properties& update) {
  for (const auto& [key, value] : update) {
    if (value.isNull()) {
      into.erase(key);
    } else {
      into[key] = value;
    }
  }
}

size_t HeldBytes(const NetValue& v) {
  size_t n = sizeof(NetValue);
  switch (v.type()) {
    case ValueType::String:
      return n + v.AsString().size();
    case ValueType::Bytes:
      return n + v.AsBytes().bytes.size();
    case ValueType::Array:
      return n + HeldBytes(v.AsArray());
    default:
      return n;
  }
}

size_t HeldBytes(const NetValue::Array& values) {
  size_t n = 0;
  for (const NetValue& v : values) n += HeldBytes(v);
  return n;
}

size_t HeldBytes(const Properties& props) {
  size_t n = 0;
  for (const auto& [key, value] : props) n += kMapEntryBytes + key.size() + HeldBytes(value);
  return n;
}

}  // namespace orv::net
