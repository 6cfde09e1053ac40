#pragma once
// A source that plays PCM made on the fly: synthesised engine sound, decoded
// internet radio. Fed either by a generator the engine's Update calls on the
// main thread whenever a block is free, or by a PcmQueue that any thread
// (a decoder) pushes into. Running out of data is an underrun: the stream
// goes quiet, counts it, and plays on as soon as data comes again.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/audio/audio_source_settings.h"

namespace orv {

class AudioEngine;
class PcmQueue;

struct AudioStreamFormat {
  int channels = 1;
  int sampleRate = 44100;
  // Latency is about blockFrames * blockCount / sampleRate (93 ms here).
  int blockFrames = 1024;
  int blockCount = 4;
  size_t queueCapacityFrames = 44100;  // room in the push queue
};

class AudioStream {
 public:
  // Fills the whole span (interleaved, blockFrames * channels values).
  using Generator = std::function<void(std::span<int16_t> interleaved)>;

  explicit AudioStream(AudioEngine& engine, const AudioStreamFormat& format = {});
  ~AudioStream();
  AudioStream(AudioStream&&) noexcept;
  AudioStream& operator=(AudioStream&&) noexcept;

  const AudioStreamFormat& format() const;

  // With a generator set, the push queue is not read.
  void SetGenerator(Generator generator);
  // The push queue; keep the pointer in the producer thread.
  const std::shared_ptr<PcmQueue>& queue() const;

  const AudioSourceSettings& settings() const;
  void SetSettings(const AudioSourceSettings& settings);  // `loop` is ignored
  void SetVolume(float volume);
  void SetPitch(float pitch);
  void SetMute(bool mute);
  void SetSpatialBlend(float blend);
  void SetPosition(const Vector3& position);
  void SetDistanceRange(float minDistance, float maxDistance);

  void Play();  // starts with the next Update that has data
  void Stop();  // drops queued audio, also what waits in the push queue
  void Pause();
  void UnPause();
  // Between Play and Stop, unpaused, including while starved. A queue that
  // was marked ended and has played out stops the stream.
  bool IsPlaying() const;
  bool starving() const;      // playing but out of data right now
  int underrunCount() const;  // times it ran out of data since Play

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv
