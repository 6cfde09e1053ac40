#include "settings/sound_manager.h"

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/sound/audio_source.h"

namespace orv {

void SoundManager::Awake() {
  if (!instance) {
    instance = this;
    std::vector<AudioSource*> sources = gameObject()->GetComponentsInChildren<AudioSource>(true);
    if (sources.size() > 0) sfxSource = sources[0];
    if (sources.size() > 1) musicSource = sources[1];
  } else if (instance.get() != this) {
    Destroy(gameObject());
  }
  if (!gameObject()->parent()) DontDestroyOnLoad(gameObject());
}

void SoundManager::PlayOnce(const std::shared_ptr<const AudioClip>& clip) {
  if (sfxSource && clip) sfxSource->PlayOneShot(clip);
}

void SoundManager::PlayButtonSound() { PlayOnce(clipButton); }
void SoundManager::PlayButtonSlide() { PlayOnce(clipButtonSlide); }
void SoundManager::PlayOpenDoor() { PlayOnce(clipOpenDoor); }
void SoundManager::PlayCloseDoor() { PlayOnce(clipCloseDoor); }

void SoundManager::StartMusic() {
  if (!musicSource) return;
  StopCoroutine(fade_);
  musicSource->SetVolume(1.0f);
  musicSource->SetLoop(true);
  if (musicSource->clip() != clipMusic) musicSource->SetClip(clipMusic);
  if (!musicSource->isPlaying()) musicSource->Play();
}

void SoundManager::StopMusic() {
  if (!musicSource) return;
  musicSource->SetLoop(false);
  musicSource->Stop();
}

void SoundManager::MuteSfx() {
  if (sfxSource) sfxSource->SetMute(true);
}

void SoundManager::UnmuteSfx() {
  if (sfxSource) sfxSource->SetMute(false);
}

void SoundManager::FadeMusic() {
  if (!musicSource || !musicSource->isPlaying()) return;
  StopCoroutine(fade_);
  fade_ = StartCoroutine(FadeRoutine());
}

Routine SoundManager::FadeRoutine() {
  while (musicSource && musicSource->volume() > 0) {
    co_await WaitForSeconds(0.2);
    if (!musicSource) co_return;
    // Snap the last float step to silence, so ten steps take 1 to 0.
    float v = musicSource->volume() - 0.1f;
    musicSource->SetVolume(v < 1e-3f ? 0.0f : v);
  }
}

}  // namespace orv
