#pragma once
// A sound source that plays clips: the handle an audio-source component owns.
// Main thread only. Setters apply at once, also to one-shots still sounding
// (muting the voice silences all of them).
#include <memory>

#include "platform/audio/audio_source_settings.h"

namespace orv {

class AudioClip;
class AudioEngine;

class AudioVoice {
 public:
  explicit AudioVoice(AudioEngine& engine);
  ~AudioVoice();  // stops the clip and its one-shots
  AudioVoice(AudioVoice&&) noexcept;
  AudioVoice& operator=(AudioVoice&&) noexcept;

  void SetClip(std::shared_ptr<const AudioClip> clip);  // stops a playing clip
  const std::shared_ptr<const AudioClip>& clip() const;

  const AudioSourceSettings& settings() const;
  void SetSettings(const AudioSourceSettings& settings);
  void SetVolume(float volume);
  void SetPitch(float pitch);
  void SetMute(bool mute);
  void SetLoop(bool loop);
  void SetSpatialBlend(float blend);
  void SetPosition(const Vector3& position);
  void SetDistanceRange(float minDistance, float maxDistance);

  // Plays the clip from the start (or from the time set while stopped);
  // restarts it when already playing. Without a clip nothing happens.
  void Play();
  void Stop();  // the clip and every one-shot; time goes back to 0
  void Pause();
  void UnPause();
  // The clip is playing (a paused clip is not; one that waits for
  // AudioEngine::ResumeAll is).
  bool IsPlaying() const;
  float time() const;  // seconds into the clip
  void SetTime(float seconds);

  // Plays a clip once over whatever this voice plays, at volume times
  // volumeScale; calls overlap each other. The oldest is cut past a limit.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  int activeOneShots() const;

  static constexpr int kMaxOneShots = 16;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv
