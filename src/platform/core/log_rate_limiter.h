#pragma once
// Keeps a failure that repeats (a save that fails every frame, a full disk)
// from flooding the log: the first line passes, then at most one line per
// interval, each saying how many were held back since the last one.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/debug.h"

namespace orv {

class LogRateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LogRateLimiter(Clock::duration interval, std::function<Clock::time_point()> now = {});

  // Writes the line (with a note of the lines held back) or holds it back.
  // True when it was written.
  bool Write(LogLevel level, std::string_view line);
  // Forgets the failures so far (after a success): the next one is logged
  // at once. Returns how many lines came since the last reset, written or not.
  int Reset();

 private:
  Clock::duration interval_;
  std::function<Clock::time_point()> now_;
  std::mutex mutex_;
  bool any_ = false;
  Clock::time_point last_{};
  int heldBack_ = 0;
  int seen_ = 0;
};

}  // namespace orv
