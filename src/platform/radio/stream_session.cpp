#include "platform/radio/stream_session.h"

namespace orv::radio_detail {

namespace {
// About ten seconds of a 192 kbit/s stream: enough to ride out jitter without
// holding much memory.
constexpr size_t kPipeBytes = 256 * 1024;
}  // namespace

StreamSession::StreamSession(std::string url) : url_(std::move(url)), pipe_(kPipeBytes) {}

void StreamSession::Post(StreamMessage m) {
  std::lock_guard lock(mutex_);
  messages_.push_back(std::move(m));
}

std::vector<StreamMessage> StreamSession::TakeMessages() {
  std::lock_guard lock(mutex_);
  std::vector<StreamMessage> out;
  out.swap(messages_);
  return out;
}

void StreamSession::SetContentType(std::string type) {
  std::lock_guard lock(mutex_);
  contentType_ = std::move(type);
}

std::string StreamSession::contentType() const {
  std::lock_guard lock(mutex_);
  return contentType_;
}

std::shared_ptr<PcmQueue> StreamSession::WaitForQueue() {
  std::unique_lock lock(mutex_);
  queueReady_.wait(lock, [&] { return queue_ != nullptr || stop_.load(); });
  return stop_.load() ? nullptr : queue_;
}

void StreamSession::ProvideQueue(std::shared_ptr<PcmQueue> queue) {
  std::lock_guard lock(mutex_);
  queue_ = std::move(queue);
  queueReady_.notify_all();
}

void StreamSession::RequestStop() {
  {
    std::lock_guard lock(mutex_);
    stop_.store(true);
    queueReady_.notify_all();
  }
  pipe_.Abort();
}

}  // namespace orv::radio_detail
