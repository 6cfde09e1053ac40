#pragma once
// A token bucket: `rate` tokens a second on average, bursts up to `burst`;
// a message costs one token, or its size when bytes are limited.
#include <algorithm>
#include <cstdint>

namespace orv::server {

class RateLimiter {
 public:
  RateLimiter(double rate = 0, double burst = 0) : rate_(rate), burst_(burst), tokens_(burst) {}

  // nowSec: a monotonic clock in seconds. True when the message may pass.
  bool Allow(double nowSec, double cost = 1) {
    if (rate_ <= 0) return true;
    if (last_ > 0) tokens_ = std::min(burst_, tokens_ + (nowSec - last_) * rate_);
    last_ = nowSec;
    if (tokens_ < cost) return false;
    tokens_ -= cost;
    return true;
  }

 private:
  double rate_, burst_, tokens_;
  double last_ = 0;
};

}  // namespace orv::server
