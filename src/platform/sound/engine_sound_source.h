#pragma once
// A scene component that sounds one engine-sound pack through the audio
// engine: the synthesiser's settings are reached through synth(); the sound
// plays while the component is enabled and its object active. Not placed in
// the world (a garage audition, heard the same from everywhere).
#include <memory>

#include "platform/audio/engine_sound_synth.h"
#include "platform/core/component.h"

namespace orv {

class AudioStream;

class EngineSoundSource : public Component {
 public:
  EngineSoundSource();
  ~EngineSoundSource() override;

  int pack = 0;  // pack number, applied at start
  float volume = 0.8f;

  EngineSoundSynth& synth() { return *synth_; }
  const EngineSoundSynth& synth() const { return *synth_; }
  bool playing() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<EngineSoundSynth> synth_;
  std::unique_ptr<AudioStream> stream_;
  bool started_ = false;
};

}  // namespace orv
