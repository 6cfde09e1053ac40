#include "platform/radio/pcm_sink.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <thread>

#include "platform/audio/pcm_queue.h"
#include "platform/radio/stream_session.h"

namespace orv::radio_detail {

namespace {
constexpr size_t kPushFrames = 2048;
}

bool PcmSink::Write(const std::int16_t* in, size_t frames, int channels, int sampleRate) {
  if (frames == 0 || channels <= 0 || sampleRate <= 0) return !session_.stopRequested();
  if (!queue_) {
    outChannels_ = channels >= 2 ? 2 : 1;
    outRate_ = sampleRate;
    StreamMessage m;
    m.kind = StreamMessage::Kind::Format;
    m.channels = outChannels_;
    m.sampleRate = outRate_;
    session_.Post(std::move(m));
    queue_ = session_.WaitForQueue();
    if (!queue_) return false;
  }

  // Channels: keep the first two, fold stereo into mono, copy mono to both.
  converted_.resize(frames * static_cast<size_t>(outChannels_));
  const auto ch = static_cast<size_t>(channels);
  for (size_t f = 0; f < frames; ++f) {
    const std::int16_t* src = in + f * ch;
    if (outChannels_ == 1) {
      converted_[f] = channels == 1 ? src[0] : static_cast<std::int16_t>((src[0] + src[1]) / 2);
    } else {
      converted_[2 * f] = src[0];
      converted_[2 * f + 1] = channels == 1 ? src[0] : src[1];
    }
  }
  if (sampleRate == outRate_) return Push(converted_);

  const double step = static_cast<double>(sampleRate) / outRate_;
  const auto oc = static_cast<size_t>(outChannels_);
  resampled_.clear();
  for (size_t f = 0; f < frames; ++f) {
    const std::int16_t* cur = &converted_[f * oc];
    if (!haveLast_) {
      std::copy_n(cur, oc, last_);
      haveLast_ = true;
      continue;
    }
    while (phase_ < 1.0) {
      for (size_t c = 0; c < oc; ++c) {
        double v = last_[c] + (cur[c] - last_[c]) * phase_;
        resampled_.push_back(static_cast<std::int16_t>(v));
      }
      phase_ += step;
    }
    phase_ -= 1.0;
    std::copy_n(cur, oc, last_);
  }
  return Push(resampled_);
}

bool PcmSink::Push(const std::vector<std::int16_t>& samples) {
  const auto oc = static_cast<size_t>(outChannels_);
  const size_t frames = samples.size() / oc;
  for (size_t at = 0; at < frames;) {
    size_t n = std::min(kPushFrames, frames - at);
    std::span<const std::int16_t> block(samples.data() + at * oc, n * oc);
    // The queue is full while the listener is ahead of the network; wait for
    // the stream to play some of it.
    while (!queue_->Push(block)) {
      if (session_.stopRequested()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    session_.framesPushed.fetch_add(n);
    at += n;
  }
  return !session_.stopRequested();
}

void PcmSink::Finish() {
  if (queue_) queue_->MarkEnd();
}

}  // namespace orv::radio_detail
