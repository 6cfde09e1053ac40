#pragma once
// What the main thread, the network thread and the decoder thread of one
// radio stream share. The threads only ever post messages and bump counters;
// the main thread turns those into events. Internal to platform/radio.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/radio/byte_pipe.h"

namespace orv {
class PcmQueue;
}

namespace orv::radio_detail {

struct StreamMessage {
  enum class Kind {
    Connected,  // the server answered; the body is flowing
    Format,     // the decoder knows the PCM shape and waits for a queue
    Error,      // a human-readable reason in `text`
  };
  Kind kind = Kind::Error;
  int channels = 0;
  int sampleRate = 0;
  std::string text;
};

class StreamSession {
 public:
  explicit StreamSession(std::string url);

  const std::string& url() const { return url_; }
  BytePipe& pipe() { return pipe_; }

  void Post(StreamMessage m);
  std::vector<StreamMessage> TakeMessages();

  // The network thread sets it before the first body byte enters the pipe.
  void SetContentType(std::string type);
  std::string contentType() const;

  // Decoder side: blocks until the main thread made the audio stream, or the
  // session stopped (null then).
  std::shared_ptr<PcmQueue> WaitForQueue();
  void ProvideQueue(std::shared_ptr<PcmQueue> queue);

  // Ends both threads as soon as they look: aborts the pipe and the waits.
  void RequestStop();
  bool stopRequested() const { return stop_.load(); }

  std::atomic<std::uint64_t> receivedBytes{0};
  std::atomic<std::uint64_t> framesPushed{0};
  std::atomic<bool> networkDone{false};
  std::atomic<bool> networkFailed{false};  // it posted an error
  std::atomic<bool> decoderDone{false};

 private:
  const std::string url_;
  BytePipe pipe_;
  std::atomic<bool> stop_{false};

  mutable std::mutex mutex_;
  std::vector<StreamMessage> messages_;
  std::string contentType_;
  std::condition_variable queueReady_;
  std::shared_ptr<PcmQueue> queue_;
};

}  // namespace orv::radio_detail
