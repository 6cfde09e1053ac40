/*
 * Keeps a channel supplied with short blocks of PCM, taken from a generator or from the push
 * queue. Play, Pause and Stop mostly set flags and steer the channel; the blocks themselves are
 * moved in Tick, which the device calls from its Update, so nothing is fed unless Update runs.
 * Tick also notices when the data runs dry and tells an underrun from a proper end.
 */
#include "platform/audio/audio_stream.h"

#include <cassert>
#include <string>
#include <vector>

#include "platform/audio/audio_channel.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/pcm_queue.h"
#include "platform/core/debug.h"

namespace orv {

// Registers its own address with the device. It lives on the heap behind impl_, so moving an
// AudioStream leaves that address valid. device_ is declared before channel_ because the channel
// is built from it, and so is also released after it.
class AudioStream::Impl : public audio_detail::AudioTickable {
 public:
  Impl(std::shared_ptr<audio_detail::AudioDevice> device, const AudioStreamFormat& format)
      : device_(std::move(device)),
        format_(format),
        channel_(*device_),
        queue_(std::make_shared<PcmQueue>(format.channels, format.queueCapacityFrames)) {
    assert(format.blockFrames > 0 && format.blockCount > 1 &&
           "AudioStream: use blockFrames > 0 and at least 2 blocks");
    // Room for one block of interleaved samples: 1024 frames in stereo need 2048 values.
    block_.resize(static_cast<size_t>(format.blockFrames) * format.channels);
    channel_.Apply(settings_, 1.0f);
    device_->AddTickable(this);
  }
  ~Impl() override { device_->RemoveTickable(this); }

  void Tick(double) override {
    if (!wantPlaying_ || paused_) return;
    channel_.Refresh();
    // Played blocks are taken off before counting, or the queue would look full and no new block
    // would go in.
    channel_.RemoveProcessedBlocks();
    while (channel_.queuedBlocks() < format_.blockCount) {
      size_t frames = NextBlock();
      if (frames == 0) break;
      // Only the frames really obtained are queued, as the push queue may return less than a full
      // block.
      channel_.QueueBlock(std::span<const int16_t>(block_.data(), frames * format_.channels),
                          format_.channels, format_.sampleRate);
    }
    if (channel_.queuedBlocks() > 0) {
      // Called on every tick that has blocks, not just the first, so a source that ran dry starts
      // again.
      channel_.StartStream();
      starving_ = false;
      return;
    }
    if (!channel_.playing()) {
      // A generator has no end, so only the push queue can finish a stream.
      if (!generator_ && queue_->ended()) {
        wantPlaying_ = false;  // played to the end
        return;
      }
      // Counts the change into starving, not each dry tick: three dry ticks in a row are one
      // underrun, and a second gap after new data makes two. The warning is logged for the first
      // one since Play.
      if (!starving_ && started_) {
        if (underruns_ == 0) {
          Debug::LogWarning("Audio: a stream ran out of data; it resumes when data comes");
        }
        ++underruns_;
      }
      starving_ = started_;
    }
  }

  // Fills block_ and returns the frames in it. A generator is taken to fill the whole block; the
  // queue may give fewer frames, or 0 when it has none ready.
  size_t NextBlock() {
    if (generator_) {
      generator_(block_);
      started_ = true;
      return static_cast<size_t>(format_.blockFrames);
    }
    size_t frames = queue_->Pop(block_);
    if (frames > 0) started_ = true;
    return frames;
  }

  std::shared_ptr<audio_detail::AudioDevice> device_;
  AudioStreamFormat format_;
  audio_detail::AudioChannel channel_;
  std::shared_ptr<PcmQueue> queue_;
  Generator generator_;
  std::vector<int16_t> block_;
  AudioSourceSettings settings_;
  bool wantPlaying_ = false;
  bool paused_ = false;
  bool started_ = false;  // data has flowed since Play; before that, waiting is no underrun
  bool starving_ = false;
  int underruns_ = 0;
};

AudioStream::AudioStream(AudioEngine& engine, const AudioStreamFormat& format)
    : impl_(std::make_unique<Impl>(engine.device(), format)) {}
AudioStream::~AudioStream() = default;
AudioStream::AudioStream(AudioStream&&) noexcept = default;
AudioStream& AudioStream::operator=(AudioStream&&) noexcept = default;

const AudioStreamFormat& AudioStream::format() const { return impl_->format_; }
void AudioStream::SetGenerator(Generator generator) { impl_->generator_ = std::move(generator); }
const std::shared_ptr<PcmQueue>& AudioStream::queue() const { return impl_->queue_; }
const AudioSourceSettings& AudioStream::settings() const { return impl_->settings_; }

void AudioStream::SetSettings(const AudioSourceSettings& settings) {
  impl_->settings_ = settings;
  // A looping source would repeat its queued blocks instead of using them up, so loop is forced
  // off.
  impl_->settings_.loop = false;
  impl_->channel_.Apply(impl_->settings_, 1.0f);
}
void AudioStream::SetVolume(float volume) {
  impl_->settings_.volume = std::clamp(volume, 0.0f, 1.0f);
  impl_->channel_.Apply(impl_->settings_, 1.0f);
}
void AudioStream::SetPitch(float pitch) {
  impl_->settings_.pitch = std::clamp(pitch, 0.01f, 10.0f);
  impl_->channel_.Apply(impl_->settings_, 1.0f);
}
void AudioStream::SetMute(bool mute) {
  impl_->settings_.mute = mute;
  impl_->channel_.Apply(impl_->settings_, 1.0f);
}
void AudioStream::SetSpatialBlend(float blend) {
  impl_->settings_.spatialBlend = std::clamp(blend, 0.0f, 1.0f);
  impl_->channel_.Apply(impl_->settings_, 1.0f);
}
void AudioStream::SetPosition(const Vector3& position) {
  impl_->settings_.position = position;
  impl_->channel_.Apply(impl_->settings_, 1.0f);
}
void AudioStream::SetDistanceRange(float minDistance, float maxDistance) {
  impl_->settings_.minDistance = minDistance;
  impl_->settings_.maxDistance = maxDistance;
  impl_->channel_.Apply(impl_->settings_, 1.0f);
}

// A fresh start resets the underrun state, while a call on a paused stream resumes it and keeps
// the count. No data is queued here; the next Tick does that.
void AudioStream::Play() {
  if (impl_->wantPlaying_ && !impl_->paused_) return;
  if (!impl_->wantPlaying_) {
    impl_->underruns_ = 0;
    impl_->started_ = false;
    impl_->starving_ = false;
  }
  impl_->wantPlaying_ = true;
  impl_->paused_ = false;
  impl_->channel_.Resume();
}

void AudioStream::Stop() {
  impl_->wantPlaying_ = false;
  impl_->paused_ = false;
  impl_->starving_ = false;
  impl_->channel_.Stop();
  impl_->queue_->Clear();
}

void AudioStream::Pause() {
  if (!impl_->wantPlaying_) return;
  // With this set Tick returns at once, so queued blocks stay and the push queue is not read until
  // the stream resumes.
  impl_->paused_ = true;
  impl_->channel_.Pause();
}

void AudioStream::UnPause() {
  if (!impl_->wantPlaying_ || !impl_->paused_) return;
  impl_->paused_ = false;
  impl_->channel_.Resume();
}

bool AudioStream::IsPlaying() const { return impl_->wantPlaying_ && !impl_->paused_; }
bool AudioStream::starving() const { return impl_->starving_; }
int AudioStream::underrunCount() const { return impl_->underruns_; }

}  // namespace orv
