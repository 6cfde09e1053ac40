#include "platform/core/log_rate_limiter.h"

namespace orv {

LogRateLimiter::LogRateLimiter(Clock::duration interval, std::function<Clock::time_point()> now)
    : interval_(interval), now_(now ? std::move(now) : [] { return Clock::now(); }) {}

bool LogRateLimiter::Write(LogLevel level, std::string_view line) {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Clock::time_point t = now_();
    ++seen_;
    if (any_ && t - last_ < interval_) {
      ++heldBack_;
      return false;
    }
    text = std::string(line);
    if (heldBack_ > 0)
      text += " (" + std::to_string(heldBack_) + " more like it since the last such line)";
    any_ = true;
    last_ = t;
    heldBack_ = 0;
  }
  Debug::Write(level, text);
  return true;
}

int LogRateLimiter::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  int seen = seen_;
  any_ = false;
  heldBack_ = 0;
  seen_ = 0;
  return seen;
}

}  // namespace orv
