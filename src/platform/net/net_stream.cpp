#include "platform/net/net_stream.h"

#include <cstring>

namespace orv::net {

// Ints travel as their bit pattern in a float slot so every slot is 4 bytes.
void NetStream::Put(Tag tag, const float* f, int n) {
  bytes_.push_back(tag);
  for (int i = 0; i < n; ++i) {
    uint32_t u;
    std::memcpy(&u, &f[i], 4);
    for (int b = 0; b < 4; ++b) bytes_.push_back(static_cast<uint8_t>(u >> (8 * b)));
  }
}

bool NetStream::Take(Tag tag, float* f, int n) {
  size_t need = 1 + 4 * static_cast<size_t>(n);
  if (!ok_ || writing_ || bytes_.size() - pos_ < need || bytes_[pos_] != tag) {
    ok_ = false;
    return false;
  }
  ++pos_;
  for (int i = 0; i < n; ++i) {
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(bytes_[pos_++]) << (8 * b);
    std::memcpy(&f[i], &u, 4);
  }
  return true;
}

void NetStream::SendNext(float v) { Put(kFloat, &v, 1); }

void NetStream::SendNext(int32_t v) {
  float f;
  std::memcpy(&f, &v, 4);
  Put(kInt, &f, 1);
}

void NetStream::SendNext(Vector3 v) {
  float f[3] = {v.x, v.y, v.z};
  Put(kVector3, f, 3);
}

void NetStream::SendNext(Quaternion v) {
  float f[4] = {v.x, v.y, v.z, v.w};
  Put(kQuaternion, f, 4);
}

float NetStream::ReceiveFloat() {
  float f = 0;
  Take(kFloat, &f, 1);
  return f;
}

int32_t NetStream::ReceiveInt() {
  float f = 0;
  int32_t v = 0;
  if (Take(kInt, &f, 1)) std::memcpy(&v, &f, 4);
  return v;
}

Vector3 NetStream::ReceiveVector3() {
  float f[3] = {0, 0, 0};
  Take(kVector3, f, 3);
  return {f[0], f[1], f[2]};
}

Quaternion NetStream::ReceiveQuaternion() {
  float f[4] = {0, 0, 0, 1};
  if (!Take(kQuaternion, f, 4)) return Quaternion::identity();
  return {f[0], f[1], f[2], f[3]};
}

}  // namespace orv::net
