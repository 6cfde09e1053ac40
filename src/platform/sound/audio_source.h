#pragma once
// A sound source attached to a scene object. It plays one clip (looping or
// not) plus any number of overlapping one-shots; the audio system places it
// at its object's position each frame when it is spatial. Disabling or
// deactivating it stops what it plays.
#include <memory>

#include "platform/audio/audio_source_settings.h"
#include "platform/core/component.h"

namespace orv {

class AudioClip;
class AudioVoice;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  bool playOnAwake = false;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip);  // stops a playing clip

  float volume() const { return settings_.volume; }
  void SetVolume(float v);  // clamped to 0..1
  float pitch() const { return settings_.pitch; }
  void SetPitch(float p);
  bool mute() const { return settings_.mute; }
  void SetMute(bool m);
  bool loop() const { return settings_.loop; }
  void SetLoop(bool l);
  float spatialBlend() const { return settings_.spatialBlend; }
  void SetSpatialBlend(float b);
  void SetDistanceRange(float minDistance, float maxDistance);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  float time() const;
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  int activeOneShots() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Audio system internal: moves a spatial voice to the object's position.
  void SyncPosition();

 private:
  AudioVoice* Voice();
  void Apply();

  std::shared_ptr<const AudioClip> clip_;
  AudioSourceSettings settings_;
  std::unique_ptr<AudioVoice> voice_;
};

}  // namespace orv
