#pragma once
// Internal to platform/audio: the OpenAL device and context behind
// AudioEngine, shared by the engine, its voices and streams.
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_engine.h"

namespace orv {
class AudioClip;
}

namespace orv::audio_detail {

class AudioChannel;

// Something the engine's Update visits (voices and streams).
class AudioTickable {
 public:
  virtual ~AudioTickable() = default;
  virtual void Tick(double dt) = 0;
};

class AudioDevice {
 public:
  explicit AudioDevice(const AudioEngineOptions& options);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioBackend backend() const { return backend_; }
  bool hasAl() const { return context_ != nullptr; }
  int outputSampleRate() const { return outputRate_; }

  // The OpenAL buffer holding a clip, uploaded on first use; 0 in null mode.
  unsigned ClipBuffer(const std::shared_ptr<const AudioClip>& clip);

  void Update(double dt);
  void Render(std::span<float> out);

  void SetListenerPose(const Vector3& position, const Quaternion& rotation);
  Vector3 listenerPosition() const { return listenerPosition_; }
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  void AddChannel(AudioChannel* channel);
  void RemoveChannel(AudioChannel* channel);
  void AddTickable(AudioTickable* tickable);
  void RemoveTickable(AudioTickable* tickable);

  // One-shot channels are recycled here: making OpenAL sources is not free.
  std::unique_ptr<AudioChannel> AcquireChannel();
  void ReleaseChannel(std::unique_ptr<AudioChannel> channel);

 private:
  bool OpenDefault();
  bool OpenLoopback(int sampleRate);
  void PurgeClipBuffers();

  struct ClipBufferEntry {
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };

  AudioBackend backend_ = AudioBackend::Null;
  void* device_ = nullptr;         // ALCdevice*
  void* context_ = nullptr;        // ALCcontext*
  void* renderSamples_ = nullptr;  // LPALCRENDERSAMPLESSOFT
  int outputRate_ = 44100;
  bool renderOnUpdate_ = false;
  double renderDebt_ = 0;  // fraction of a frame not yet rendered
  std::vector<float> scratch_;

  Vector3 listenerPosition_;
  float masterVolume_ = 1.0f;
  bool paused_ = false;

  std::unordered_map<const AudioClip*, ClipBufferEntry> clipBuffers_;
  std::vector<AudioChannel*> channels_;
  std::vector<AudioTickable*> tickables_;
  std::vector<std::unique_ptr<AudioChannel>> spare_;
};

}  // namespace orv::audio_detail
