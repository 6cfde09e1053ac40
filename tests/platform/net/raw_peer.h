#pragma once
// A bare ENet connection to the server that sends whatever bytes a test
// wants: forged, truncated or random messages, as a hostile client would.
#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/enet_init.h"
#include "platform/net/messages.h"

namespace orv::net::test {

class RawPeer {
 public:
  // from: the local address to send from (any 127.x.y.z is this machine).
  explicit RawPeer(uint16_t port, const char* from = nullptr) {
    EnsureEnet();
    ENetAddress local{};
    if (from) enet_address_set_host_ip(&local, from);
    host_ = enet_host_create(from ? &local : nullptr, 1, kChannelCount, 0, 0);
    ENetAddress addr{};
    enet_address_set_host_ip(&addr, "127.0.0.1");
    addr.port = port;
    peer_ = enet_host_connect(host_, &addr, kChannelCount, 0);
    Pump(2000, [this] { return connected_; });
  }
  ~RawPeer() {
    if (peer_ && connected_) enet_peer_disconnect_now(peer_, 0);
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }

  bool connected() const { return connected_; }
  // The data code of the disconnection, once disconnected by the server.
  uint32_t disconnectCode() const { return disconnectCode_; }

  void SendBytes(const std::vector<uint8_t>& bytes, uint8_t channel = kReliableChannel) {
    uint32_t flags = channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
    enet_host_flush(host_);
  }

  template <class M>
  void Send(const M& m, uint8_t channel = kReliableChannel) {
    std::vector<uint8_t> bytes;
    Encode(m, bytes);
    SendBytes(bytes, channel);
  }

  // Services until done() or the time is up; received packets are kept.
  template <class F>
  bool Pump(int ms, F done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      Service(1);
      if (done()) return true;
    } while (std::chrono::steady_clock::now() < end);
    return done();
  }
  // Handles whatever has arrived, without waiting.
  void Poll() { Service(0); }
  void Pump(int ms) {
    Pump(ms, [] { return false; });
  }

  bool Got(MessageId id) const { return Count(id) > 0; }
  size_t Count(MessageId id) const { return counts_[static_cast<uint8_t>(id)]; }

  bool keepReceived = true;  // off: only counts, for floods
  std::vector<std::vector<uint8_t>> received;
  size_t receivedBytes = 0;

 private:
  void Service(uint32_t waitMs) {
    ENetEvent ev;
    while (enet_host_service(host_, &ev, waitMs) > 0) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
      if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
        connected_ = false;
        disconnectCode_ = ev.data;
      }
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        if (ev.packet->dataLength > 0) ++counts_[ev.packet->data[0]];
        receivedBytes += ev.packet->dataLength;
        if (keepReceived)
          received.emplace_back(ev.packet->data, ev.packet->data + ev.packet->dataLength);
        enet_packet_destroy(ev.packet);
      }
    }
  }

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  uint32_t disconnectCode_ = 0;
  size_t counts_[256] = {};
};

}  // namespace orv::net::test
