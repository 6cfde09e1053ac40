#pragma once
// A bounded, thread-safe FIFO of interleaved 16-bit PCM frames. A decoder
// thread pushes, the audio stream pops on the main thread. Hold it by
// shared_ptr so the producer may outlive the stream that reads it.
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace orv {

class PcmQueue {
 public:
  PcmQueue(int channels, size_t capacityFrames);

  // All or nothing: false when the block does not fit in the free space
  // (the producer waits and tries again). Asserts on partial frames.
  bool Push(std::span<const int16_t> interleaved);
  // Copies up to out.size() / channels frames; returns the frames copied.
  size_t Pop(std::span<int16_t> out);
  void Clear();  // drops the queued frames and the end mark

  // The producer has no more data: an empty, ended queue is a finished
  // stream, not an underrun.
  void MarkEnd();
  bool ended() const;

  size_t queuedFrames() const;
  size_t freeFrames() const;
  size_t capacityFrames() const { return capacity_; }
  int channels() const { return channels_; }

 private:
  const int channels_;
  const size_t capacity_;
  mutable std::mutex mutex_;
  std::vector<int16_t> ring_;  // capacity_ * channels_ values
  size_t head_ = 0;            // index of the oldest frame
  size_t count_ = 0;           // frames queued
  bool ended_ = false;
};

}  // namespace orv
