#pragma once
// One object that either writes or reads the wire form, so each message has a
// single serialise(Archive&) for both directions and the two can never drift.
// All numbers are little-endian. Every read is bounds-checked: the first
// failure sets an error, later reads return zeros and the message is dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/net/net_value.h"

namespace orv::net {

class Archive {
 public:
  // Writes into out (appending).
  static Archive Writer(std::vector<uint8_t>& out) { return Archive(&out, nullptr, 0); }
  static Archive Reader(const uint8_t* data, size_t size) { return Archive(nullptr, data, size); }

  bool writing() const { return out_ != nullptr; }
  bool reading() const { return out_ == nullptr; }
  bool ok() const { return error_ == nullptr; }
  // Why reading failed (a static string), or null.
  const char* error() const { return error_; }
  void Fail(const char* why);
  // Reading: true when every byte was consumed.
  bool AtEnd() const { return pos_ == size_; }
  // Reading: what the values decoded so far weigh in memory (see HeldBytes).
  size_t decodedBytes() const { return decodedBytes_; }

  void U8(uint8_t& v);
  void U16(uint16_t& v);
  void I16(int16_t& v);
  void U32(uint32_t& v);
  void I32(int32_t& v);
  void F32(float& v);
  void Bool(bool& v);
  void Str(std::string& v, size_t maxBytes);
  void Bytes(std::vector<uint8_t>& v, size_t maxBytes);
  void Vec3(Vector3& v);
  void Quat(Quaternion& v);
  void Value(NetValue& v);
  void Values(NetValue::Array& v);
  void Props(Properties& v);

  // A one-byte enumeration; reading refuses values past `last`.
  template <class E>
  void Enum(E& v, E last) {
    static_assert(std::is_enum_v<E> && sizeof(E) == 1, "Enum takes one-byte enumerations");
    uint8_t b = static_cast<uint8_t>(v);
    U8(b);
    if (reading()) {
      if (b > static_cast<uint8_t>(last)) Fail("unknown enumeration value");
      v = static_cast<E>(b);
    }
  }

  // A counted list: each element goes through each(Archive&, T&).
  template <class T, class F>
  void List(std::vector<T>& v, size_t maxItems, F each) {
    uint16_t n = static_cast<uint16_t>(v.size());
    if (writing() && v.size() > maxItems) Fail("list too long");
    U16(n);
    if (reading()) {
      if (n > maxItems) Fail("list too long");
      if (n > size_ - pos_) Fail("truncated list");  // every item takes a byte at least
      if (!ok()) return;
      v.clear();
      v.resize(n);
    }
    for (auto& item : v) {
      if (!ok()) return;
      each(*this, item);
    }
  }

 private:
  Archive(std::vector<uint8_t>* out, const uint8_t* in, size_t size)
      : out_(out), in_(in), size_(size) {}
  void Raw(void* p, size_t n);
  void ValueAt(NetValue& v, size_t depth);
  void Weigh(size_t bytes);

  std::vector<uint8_t>* out_;
  const uint8_t* in_;
  size_t size_;
  size_t pos_ = 0;
  const char* error_ = nullptr;
  size_t values_ = 0, decodedBytes_ = 0;
};

}  // namespace orv::net
