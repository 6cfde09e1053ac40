#include "platform/audio/pcm_queue.h"

#include <algorithm>
#include <cassert>

namespace orv {

PcmQueue::PcmQueue(int channels, size_t capacityFrames)
    : channels_(channels), capacity_(capacityFrames) {
  assert((channels == 1 || channels == 2) && "PcmQueue: use 1 or 2 channels");
  assert(capacityFrames > 0 && "PcmQueue: capacity must be at least one frame");
  ring_.resize(capacity_ * static_cast<size_t>(channels_));
}

bool PcmQueue::Push(std::span<const int16_t> interleaved) {
  assert(interleaved.size() % static_cast<size_t>(channels_) == 0 &&
         "PcmQueue::Push: pass whole frames (size divisible by channels)");
  size_t frames = interleaved.size() / channels_;
  std::lock_guard lock(mutex_);
  if (frames > capacity_ - count_) return false;
  size_t tail = (head_ + count_) % capacity_;
  size_t first = std::min(frames, capacity_ - tail);
  std::copy_n(interleaved.data(), first * channels_, ring_.data() + tail * channels_);
  std::copy_n(interleaved.data() + first * channels_, (frames - first) * channels_, ring_.data());
  count_ += frames;
  return true;
}

size_t PcmQueue::Pop(std::span<int16_t> out) {
  std::lock_guard lock(mutex_);
  size_t frames = std::min(out.size() / channels_, count_);
  size_t first = std::min(frames, capacity_ - head_);
  std::copy_n(ring_.data() + head_ * channels_, first * channels_, out.data());
  std::copy_n(ring_.data(), (frames - first) * channels_, out.data() + first * channels_);
  head_ = (head_ + frames) % capacity_;
  count_ -= frames;
  return frames;
}

void PcmQueue::Clear() {
  std::lock_guard lock(mutex_);
  head_ = 0;
  count_ = 0;
  ended_ = false;
}

void PcmQueue::MarkEnd() {
  std::lock_guard lock(mutex_);
  ended_ = true;
}

bool PcmQueue::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

size_t PcmQueue::queuedFrames() const {
  std::lock_guard lock(mutex_);
  return count_;
}

size_t PcmQueue::freeFrames() const {
  std::lock_guard lock(mutex_);
  return capacity_ - count_;
}

}  // namespace orv
