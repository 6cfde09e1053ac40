#pragma once
// Where the decoders put their PCM. The first block fixes the stream's shape
// (mono or stereo, its sample rate); later blocks in another shape, as a
// chained Ogg stream may send, are converted to it (channels mixed or copied,
// the rate changed by linear interpolation). Runs on the decoder thread.
// Internal to platform/radio.
#include <cstdint>
#include <memory>
#include <vector>

namespace orv {
class PcmQueue;
}

namespace orv::radio_detail {

class StreamSession;

class PcmSink {
 public:
  explicit PcmSink(StreamSession& session) : session_(session) {}

  // Interleaved frames of `channels` at `sampleRate`. False once the session
  // stopped: the decoder should end.
  bool Write(const std::int16_t* interleaved, size_t frames, int channels, int sampleRate);
  // No more data: the stream plays out what it has and ends.
  void Finish();
  bool started() const { return queue_ != nullptr; }

 private:
  bool Push(const std::vector<std::int16_t>& samples);

  StreamSession& session_;
  std::shared_ptr<PcmQueue> queue_;
  int outChannels_ = 0;
  int outRate_ = 0;
  // Resampling state: the last input frame and the position of the next
  // output frame after it, in input frames.
  std::int16_t last_[2] = {0, 0};
  bool haveLast_ = false;
  double phase_ = 0;
  std::vector<std::int16_t> converted_;
  std::vector<std::int16_t> resampled_;
};

}  // namespace orv::radio_detail
