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

}  // namespace orv::net
