#include "platform/sound/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/game_object.h"
#include "platform/sound/audio_system.h"

namespace orv {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() {
  if (AudioSystem* sys = AudioSystem::Get()) sys->RemoveSource(this);
}

AudioVoice* AudioSource::Voice() {
  if (!voice_) {
    AudioSystem& sys = AudioSystem::Ensure();
    voice_ = std::make_unique<AudioVoice>(sys.engine());
    voice_->SetSettings(settings_);
    voice_->SetClip(clip_);
    sys.AddSource(this);
    SyncPosition();
  }
  return voice_.get();
}

void AudioSource::Apply() {
  if (voice_) voice_->SetSettings(settings_);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  clip_ = std::move(clip);
  if (voice_) voice_->SetClip(clip_);
}

void AudioSource::SetVolume(float v) {
  settings_.volume = std::clamp(v, 0.0f, 1.0f);
  Apply();
}
void AudioSource::SetPitch(float p) {
  settings_.pitch = std::clamp(p, 0.01f, 10.0f);
  Apply();
}
void AudioSource::SetMute(bool m) {
  settings_.mute = m;
  Apply();
}
void AudioSource::SetLoop(bool l) {
  settings_.loop = l;
  Apply();
}
void AudioSource::SetSpatialBlend(float b) {
  settings_.spatialBlend = std::clamp(b, 0.0f, 1.0f);
  Apply();
  SyncPosition();
}
void AudioSource::SetDistanceRange(float minDistance, float maxDistance) {
  settings_.minDistance = minDistance;
  settings_.maxDistance = maxDistance;
  Apply();
}

void AudioSource::Play() {
  // Like any behaviour, a source that is switched off does not sound.
  if (!isActiveAndEnabled()) return;
  Voice()->Play();
}
void AudioSource::Stop() {
  if (voice_) voice_->Stop();
}
void AudioSource::Pause() {
  if (voice_) voice_->Pause();
}
void AudioSource::UnPause() {
  if (voice_ && isActiveAndEnabled()) voice_->UnPause();
}
bool AudioSource::isPlaying() const { return voice_ && voice_->IsPlaying(); }
float AudioSource::time() const { return voice_ ? voice_->time() : 0.0f; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  Voice()->PlayOneShot(std::move(clip), volumeScale);
}
int AudioSource::activeOneShots() const { return voice_ ? voice_->activeOneShots() : 0; }

void AudioSource::Awake() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (AudioSystem* sys = AudioSystem::Get()) sys->RemoveSource(this);
  voice_.reset();
}

void AudioSource::SyncPosition() {
  if (voice_ && gameObject() && settings_.spatialBlend >= 0.5f)
    voice_->SetPosition(gameObject()->transform().position());
}

}  // namespace orv
