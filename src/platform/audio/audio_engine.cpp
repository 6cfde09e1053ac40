/*
 * Forwards each call to a shared AudioDevice, which holds all the state and does the work, so that
 * voices and streams can share it too.
 */
#include "platform/audio/audio_engine.h"

#include "platform/audio/audio_device.h"

namespace orv {

AudioEngine::AudioEngine(const AudioEngineOptions& options)
    : device_(std::make_shared<audio_detail::AudioDevice>(options)) {}

// Drops only the engine's own share. A voice or stream that still holds the device keeps its
// context open, and an engine created meanwhile runs silent.
AudioEngine::~AudioEngine() = default;

AudioBackend AudioEngine::backend() const { return device_->backend(); }
int AudioEngine::outputSampleRate() const { return device_->outputSampleRate(); }
void AudioEngine::Update(double unscaledDeltaTime) { device_->Update(unscaledDeltaTime); }

void AudioEngine::SetListenerPose(const Vector3& position, const Quaternion& rotation) {
  device_->SetListenerPose(position, rotation);
}
Vector3 AudioEngine::listenerPosition() const { return device_->listenerPosition(); }
void AudioEngine::SetMasterVolume(float volume) { device_->SetMasterVolume(volume); }
float AudioEngine::masterVolume() const { return device_->masterVolume(); }
void AudioEngine::PauseAll() { device_->SetPaused(true); }
void AudioEngine::ResumeAll() { device_->SetPaused(false); }
bool AudioEngine::paused() const { return device_->paused(); }
void AudioEngine::Render(std::span<float> out) { device_->Render(out); }

}  // namespace orv
