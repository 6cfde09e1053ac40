#include "platform/radio/byte_pipe.h"

#include <algorithm>

namespace orv::radio_detail {

bool BytePipe::Write(std::span<const std::uint8_t> bytes) {
  size_t done = 0;
  std::unique_lock lock(mutex_);
  while (done < bytes.size()) {
    changed_.wait(lock, [&] { return aborted_ || bytes_.size() < capacity_; });
    if (aborted_) return false;
    size_t n = std::min(capacity_ - bytes_.size(), bytes.size() - done);
    bytes_.insert(bytes_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(done),
                  bytes.begin() + static_cast<std::ptrdiff_t>(done + n));
    done += n;
    changed_.notify_all();
  }
  return true;
}

size_t BytePipe::Read(std::span<std::uint8_t> out) {
  if (out.empty()) return 0;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return aborted_ || closed_ || !bytes_.empty(); });
  if (aborted_) return 0;
  size_t n = std::min(out.size(), bytes_.size());
  std::copy_n(bytes_.begin(), n, out.begin());
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n));
  changed_.notify_all();
  return n;
}

void BytePipe::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

void BytePipe::Abort() {
  std::lock_guard lock(mutex_);
  aborted_ = true;
  bytes_.clear();
  changed_.notify_all();
}

bool BytePipe::aborted() const {
  std::lock_guard lock(mutex_);
  return aborted_;
}

}  // namespace orv::radio_detail
