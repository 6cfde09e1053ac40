#pragma once
// A bounded, blocking byte FIFO between the network thread (writer) and the
// decoder thread (reader) of one radio stream. Internal to platform/radio.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

namespace orv::radio_detail {

class BytePipe {
 public:
  explicit BytePipe(size_t capacity) : capacity_(capacity) {}

  // Blocks while the pipe is full. False once the pipe was aborted: the writer
  // should give up.
  bool Write(std::span<const std::uint8_t> bytes);
  // Blocks until at least one byte is there; returns the bytes copied, 0 at
  // the end (closed and drained) or once aborted.
  size_t Read(std::span<std::uint8_t> out);
  // The writer has no more data; the reader drains what is left.
  void Close();
  // Drops everything and wakes both sides for good (stop, decoder failure).
  void Abort();
  bool aborted() const;

 private:
  const size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::uint8_t> bytes_;
  bool closed_ = false;
  bool aborted_ = false;
};

}  // namespace orv::radio_detail
