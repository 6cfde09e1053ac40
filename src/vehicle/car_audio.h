#pragma once
// The car's sounds: a synthesised engine that follows the revs, throttle and
// speed of its CarController, the horn, and the indicator tick.
#include <memory>

#include "platform/core/component.h"

namespace orv {

class AudioStream;
class AudioVoice;
class AudioClip;
class CarController;
class EngineSoundSynth;

class CarAudio : public Component {
 public:
  CarAudio();
  ~CarAudio() override;

  // Which engine-sound pack plays (the garage's fitted engine sound).
  int enginePack = 0;
  float engineVolume = 0.8f;
  float maxCarSpeed = 180;  // km/h at which the engine note tops out

  void SetEnginePack(int pack);
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  bool enginePlaying() const;
  bool hornPlaying() const;
  int indicatorTicks() const { return ticks_; }

 private:
  void OnHorn(CarController* car);
  CarController* car_ = nullptr;
  std::unique_ptr<EngineSoundSynth> synth_;
  std::unique_ptr<AudioStream> stream_;
  std::unique_ptr<AudioVoice> horn_;
  std::unique_ptr<AudioVoice> tick_;
  std::shared_ptr<const AudioClip> hornClip_, tickClip_;
  float lastIndicatorTimer_ = 0;
  float hornLeft_ = 0;
  int ticks_ = 0;
  bool started_ = false;
};

}  // namespace orv
