#pragma once
// The observation stream of one networked object: the owner writes values in
// order, the others read them back in the same order. Each value carries a
// type tag, so a reader that expects another type notices (ok() turns false)
// instead of misreading.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace orv::net {

class NetStream {
 public:
  static NetStream ForWriting() { return NetStream(true, {}, 0); }
  static NetStream ForReading(std::vector<uint8_t> bytes, int32_t sender) {
    return NetStream(false, std::move(bytes), sender);
  }

  bool isWriting() const { return writing_; }
  bool isReading() const { return !writing_; }
  // The actor number of the writer, stamped by the server (reading only).
  int32_t sender() const { return sender_; }
  // False once a read went past the end or found another type.
  bool ok() const { return ok_; }
  bool empty() const { return bytes_.empty(); }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  void SendNext(float v);
  void SendNext(int32_t v);
  void SendNext(Vector3 v);
  void SendNext(Quaternion v);

  float ReceiveFloat();
  int32_t ReceiveInt();
  Vector3 ReceiveVector3();
  Quaternion ReceiveQuaternion();

 private:
  enum Tag : uint8_t { kFloat = 1, kInt = 2, kVector3 = 3, kQuaternion = 4 };
  NetStream(bool writing, std::vector<uint8_t> bytes, int32_t sender)
      : writing_(writing), bytes_(std::move(bytes)), sender_(sender) {}
  void Put(Tag tag, const float* f, int n);
  bool Take(Tag tag, float* f, int n);

  bool writing_;
  std::vector<uint8_t> bytes_;
  int32_t sender_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace orv::net
