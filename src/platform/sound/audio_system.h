#pragma once
// Owns the process's audio engine and drives it from the frame loop: once per
// frame, after LateUpdate, it moves the listener and the spatial sources and
// updates the engine. Created on first use by an audio source; headless runs
// get the loopback mixer (silent, but sounds advance and end as in a window),
// window runs the default output device.
#include <memory>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/core/engine.h"

namespace orv {

class AudioSource;

class AudioSystem : public FrameSystem {
 public:
  // The live system, creating it (and adding it to the frame loop) when none
  // exists yet.
  static AudioSystem& Ensure();
  // Creates the system with explicit engine options; returns the existing one
  // unchanged when it already lives (the options then do not apply).
  static AudioSystem& Install(const AudioEngineOptions& options);
  static AudioSystem* Get();
  // Takes the system out of the frame loop and closes the engine (process end,
  // tests). Sources still alive keep their voices; they fall silent.
  static void Shutdown();

  // The window layer calls this when the application gains or loses focus:
  // every sound pauses while the game is in the background.
  static void SetApplicationFocus(bool focused);

  AudioEngine& engine() { return *engine_; }

  void PostLateUpdate() override;

  // Audio source internals.
  void AddSource(AudioSource* s);
  void RemoveSource(AudioSource* s);

  ~AudioSystem() override;

 private:
  explicit AudioSystem(const AudioEngineOptions& options);
  std::unique_ptr<AudioEngine> engine_;
  std::vector<AudioSource*> sources_;
};

}  // namespace orv
