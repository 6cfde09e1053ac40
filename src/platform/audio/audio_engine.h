#pragma once
// The audio device and the global listener. Create one per process on the
// main thread (OpenAL has one current context: a second engine opened while
// one lives runs in null mode). Voices and streams made from it may outlive
// it (they keep the device alive) but only sound while Update runs.
//
// Backends: the default output device; the loopback device, a silent mixer
// whose output is read back with Render (tests, headless runs); and a null
// mode, used when no device can be opened, that keeps every state (playing,
// time, queues) without making sound.
#include <memory>
#include <span>

#include "platform/core/math.h"

namespace orv {

namespace audio_detail {
class AudioDevice;
}

enum class AudioBackend { Default, Loopback, Null };

struct AudioEngineOptions {
  // Default falls back to Null, with a log line, when no output device opens.
  AudioBackend backend = AudioBackend::Default;
  int loopbackSampleRate = 44100;
  // Loopback only: each Update(dt) mixes dt of sound and drops it, so sounds
  // advance and end in headless runs. Tests leave it off and call Render.
  bool renderOnUpdate = false;
};

class AudioEngine {
 public:
  explicit AudioEngine(const AudioEngineOptions& options = {});
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  AudioBackend backend() const;  // what actually opened
  int outputSampleRate() const;

  // Once per frame on the main thread: refills streams, notices ended clips,
  // recycles one-shot voices. dt (unscaled seconds) advances the null mode.
  void Update(double unscaledDeltaTime);

  // The listener, in world space (left-handed, Y up, Z forward).
  void SetListenerPose(const Vector3& position, const Quaternion& rotation);
  Vector3 listenerPosition() const;
  void SetMasterVolume(float volume);  // 0..1
  float masterVolume() const;
  // Pauses every sound (focus loss); sources started meanwhile wait too.
  void PauseAll();
  void ResumeAll();
  bool paused() const;

  // Loopback only: mixes frames of interleaved stereo float into out
  // (out.size() / 2 frames). Other backends fill zeros.
  void Render(std::span<float> out);

  const std::shared_ptr<audio_detail::AudioDevice>& device() const { return device_; }

 private:
  std::shared_ptr<audio_detail::AudioDevice> device_;
};

}  // namespace orv
