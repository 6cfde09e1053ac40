#pragma once
// The persistent owner of the menu music and the interface sound effects:
// effects play as one-shots on one source, the music loops on another.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class AudioClip;
class AudioSource;

class SoundManager : public Component {
 public:
  static inline Ref<SoundManager> instance;

  // Picked in Awake: the first and second audio source on the object and its
  // children.
  Ref<AudioSource> sfxSource;
  Ref<AudioSource> musicSource;

  std::shared_ptr<const AudioClip> clipMusic;
  std::shared_ptr<const AudioClip> clipButton;
  std::shared_ptr<const AudioClip> clipButtonSlide;
  std::shared_ptr<const AudioClip> clipOpenDoor;
  std::shared_ptr<const AudioClip> clipCloseDoor;

  void PlayButtonSound();
  void PlayButtonSlide();
  void PlayOpenDoor();
  void PlayCloseDoor();
  // Starts the loop unless it already plays; a music source left silent by a
  // fade comes back at full volume.
  void StartMusic();
  void StopMusic();
  void MuteSfx();
  void UnmuteSfx();
  // Lowers the music by 0.1 every 0.2 s until it is silent; the source keeps
  // playing at volume 0.
  void FadeMusic();

  void Awake() override;

 private:
  Routine FadeRoutine();
  void PlayOnce(const std::shared_ptr<const AudioClip>& clip);
  Coroutine fade_;
};

}  // namespace orv
