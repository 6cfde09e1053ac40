/*
 * Plays one main clip plus any overlapping one-shots, each on a channel of its own. The main
 * channel belongs to the voice for life, while one-shot channels are borrowed from the device and
 * handed back by Tick, Stop, the destructor or the one-shot limit. Setters change the stored
 * settings and then push them to all these channels, so the settings stay the one source of truth.
 */
#include "platform/audio/audio_voice.h"

#include <vector>

#include "platform/audio/audio_channel.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/debug.h"

namespace orv {

using audio_detail::AudioChannel;

// device_ is declared first because main_ is built from it and must be destroyed before the device
// can go.
class AudioVoice::Impl : public audio_detail::AudioTickable {
 public:
  explicit Impl(std::shared_ptr<audio_detail::AudioDevice> device)
      : device_(std::move(device)), main_(*device_) {
    device_->AddTickable(this);
    main_.Apply(settings_, 1.0f);
  }
  ~Impl() override {
    // Unregistered first, so the device keeps no pointer to a dead object, even when the voice is
    // destroyed during Update.
    device_->RemoveTickable(this);
    for (auto& shot : shots_) device_->ReleaseChannel(std::move(shot.channel));
  }

  void Tick(double) override {
    main_.Refresh();
    // Finished one-shots go back to the device's pool.
    for (auto it = shots_.begin(); it != shots_.end();) {
      // playing() is brought up to date by Refresh, so a clip that has just ended is seen in this
      // tick.
      it->channel->Refresh();
      if (!it->channel->playing()) {
        device_->ReleaseChannel(std::move(it->channel));
        it = shots_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void ApplyAll() {
    main_.Apply(settings_, 1.0f);
    AudioSourceSettings once = settings_;
    // One-shots ignore loop: a looping one would never end, and Tick would never give its channel
    // back.
    once.loop = false;
    for (auto& shot : shots_) shot.channel->Apply(once, shot.volumeScale);
  }

  struct Shot {
    std::unique_ptr<AudioChannel> channel;
    // Kept so that a later setter can apply the scale again. With volume 0.5 and scale 0.5 the
    // shot sounds at 0.25.
    float volumeScale = 1.0f;
  };

  std::shared_ptr<audio_detail::AudioDevice> device_;
  AudioChannel main_;
  std::shared_ptr<const AudioClip> clip_;
  AudioSourceSettings settings_;
  float startTime_ = 0;  // set while stopped, used by the next Play
  std::vector<Shot> shots_;
};

AudioVoice::AudioVoice(AudioEngine& engine) : impl_(std::make_unique<Impl>(engine.device())) {}
AudioVoice::~AudioVoice() = default;
AudioVoice::AudioVoice(AudioVoice&&) noexcept = default;
AudioVoice& AudioVoice::operator=(AudioVoice&&) noexcept = default;

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves it playing and keeps the start time.
  if (clip == impl_->clip_) return;
  impl_->main_.ReleaseClip();
  impl_->clip_ = std::move(clip);
  impl_->startTime_ = 0;
}

const std::shared_ptr<const AudioClip>& AudioVoice::clip() const { return impl_->clip_; }
const AudioSourceSettings& AudioVoice::settings() const { return impl_->settings_; }

void AudioVoice::SetSettings(const AudioSourceSettings& settings) {
  impl_->settings_ = settings;
  impl_->ApplyAll();
}
void AudioVoice::SetVolume(float volume) {
  impl_->settings_.volume = std::clamp(volume, 0.0f, 1.0f);
  impl_->ApplyAll();
}
void AudioVoice::SetPitch(float pitch) {
  impl_->settings_.pitch = std::clamp(pitch, 0.01f, 10.0f);
  impl_->ApplyAll();
}
void AudioVoice::SetMute(bool mute) {
  impl_->settings_.mute = mute;
  impl_->ApplyAll();
}
void AudioVoice::SetLoop(bool loop) {
  impl_->settings_.loop = loop;
  impl_->ApplyAll();
}
void AudioVoice::SetSpatialBlend(float blend) {
  impl_->settings_.spatialBlend = std::clamp(blend, 0.0f, 1.0f);
  impl_->ApplyAll();
}
void AudioVoice::SetPosition(const Vector3& position) {
  impl_->settings_.position = position;
  impl_->ApplyAll();
}
void AudioVoice::SetDistanceRange(float minDistance, float maxDistance) {
  impl_->settings_.minDistance = minDistance;
  impl_->settings_.maxDistance = maxDistance;
  impl_->ApplyAll();
}

// The start time is used once: after SetTime(2) on a stopped voice, Play begins at 2 seconds and
// the next Play at 0.
void AudioVoice::Play() {
  if (!impl_->clip_) return;
  impl_->main_.Apply(impl_->settings_, 1.0f);
  impl_->main_.PlayClip(impl_->clip_, impl_->startTime_);
  impl_->startTime_ = 0;
}

void AudioVoice::Stop() {
  impl_->main_.Stop();
  impl_->startTime_ = 0;
  for (auto& shot : impl_->shots_) impl_->device_->ReleaseChannel(std::move(shot.channel));
  // The loop above has moved the channels out and left null pointers, so the list must be emptied
  // before anything walks it again.
  impl_->shots_.clear();
}

// Acts on the main clip alone; one-shots sound on.
void AudioVoice::Pause() { impl_->main_.Pause(); }
void AudioVoice::UnPause() { impl_->main_.Resume(); }

bool AudioVoice::IsPlaying() const {
  // Refreshed here so that the answer is current and does not wait for the next Tick.
  impl_->main_.Refresh();
  return impl_->main_.playing() && !impl_->main_.paused();
}

float AudioVoice::time() const {
  // While stopped, this gives the time the next Play will start from.
  if (!impl_->main_.playing()) return impl_->startTime_;
  return static_cast<float>(impl_->main_.time());
}

void AudioVoice::SetTime(float seconds) {
  if (impl_->main_.playing()) {
    impl_->main_.SetTime(seconds);
  } else {
    impl_->startTime_ = std::max(seconds, 0.0f);
  }
}

void AudioVoice::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) {
    Debug::LogWarning("Audio: PlayOneShot without a clip was ignored");
    return;
  }
  auto& shots = impl_->shots_;
  // Shots are appended in order, so the front is the oldest. With 16 in the list, the next call
  // cuts that one off to make room.
  if (static_cast<int>(shots.size()) >= kMaxOneShots) {
    impl_->device_->ReleaseChannel(std::move(shots.front().channel));
    shots.erase(shots.begin());
  }
  Impl::Shot shot{impl_->device_->AcquireChannel(), std::max(volumeScale, 0.0f)};
  AudioSourceSettings once = impl_->settings_;
  once.loop = false;
  // Settings go in before the clip starts, as a recycled channel may still carry those of its last
  // user.
  shot.channel->Apply(once, shot.volumeScale);
  shot.channel->PlayClip(std::move(clip), 0);
  shots.push_back(std::move(shot));
}

// Counts the shots still sounding but releases none; handing channels back is left to Tick.
int AudioVoice::activeOneShots() const {
  int n = 0;
  for (auto& shot : impl_->shots_) {
    shot.channel->Refresh();
    if (shot.channel->playing()) ++n;
  }
  return n;
}

}  // namespace orv
