#include "vehicle/car_audio.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/audio_voice.h"
#include "platform/audio/engine_sound_pack.h"
#include "platform/audio/engine_sound_synth.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/sound/audio_system.h"
#include "vehicle/car_controller.h"

namespace orv {

namespace {
constexpr float kHornSeconds = 0.6f;
constexpr int kSampleRate = 44100;
}  // namespace

CarAudio::CarAudio() = default;
CarAudio::~CarAudio() = default;

void CarAudio::SetEnginePack(int pack) {
  enginePack = pack;
  if (synth_) synth_ = std::make_unique<EngineSoundSynth>(EngineSoundPackAt(pack), kSampleRate, 7);
}

void CarAudio::Start() {
  car_ = GetComponent<CarController>();
  AudioEngine& engine = AudioSystem::Ensure().engine();
  synth_ = std::make_unique<EngineSoundSynth>(EngineSoundPackAt(enginePack), kSampleRate, 7);
  AudioStreamFormat fmt;
  fmt.channels = 1;
  fmt.sampleRate = kSampleRate;
  stream_ = std::make_unique<AudioStream>(engine, fmt);
  stream_->SetGenerator([this](std::span<int16_t> out) { synth_->Render(out); });
  stream_->SetSpatialBlend(1);
  stream_->SetDistanceRange(4, 60);
  horn_ = std::make_unique<AudioVoice>(engine);
  tick_ = std::make_unique<AudioVoice>(engine);
  hornClip_ = AudioClip::Load(Application::AssetPath("assets/sounds/horn.wav"));
  tickClip_ = AudioClip::Load(Application::AssetPath("assets/sounds/indicator_tick.wav"));
  if (hornClip_) {
    horn_->SetClip(hornClip_);
    horn_->SetLoop(true);
    horn_->SetSpatialBlend(1);
  }
  started_ = true;
  OnEnable();
}

void CarAudio::OnEnable() {
  if (!started_) return;
  CarController::onHorn.Add(this, &CarAudio::OnHorn);
  stream_->Play();
}

void CarAudio::OnDisable() {
  if (!started_) return;
  CarController::onHorn.Remove(this, &CarAudio::OnHorn);
  stream_->Stop();
  horn_->Stop();
}

void CarAudio::OnDestroy() {
  stream_.reset();
  horn_.reset();
  tick_.reset();
}

void CarAudio::OnHorn(CarController* car) {
  if (car != car_ || !hornClip_) return;
  if (hornLeft_ <= 0) horn_->Play();
  hornLeft_ = kHornSeconds;
}

void CarAudio::Update() {
  if (!started_ || !car_) return;
  // Effects follow the player's sound setting.
  bool sfx = PlayerPrefs::GetInt("sfx", 1) == 1;
  Vector3 pos = transform().position();
  synth_->SetEnabled(sfx && car_->engineRunning());
  synth_->SetMaxCarSpeed(maxCarSpeed);
  synth_->SetCurrentRevs(car_->engineRPM);
  synth_->SetCurrentCarSpeed(car_->speed);
  synth_->SetGasPedal(car_->throttleInput);
  stream_->SetVolume(engineVolume);
  stream_->SetPosition(pos);
  horn_->SetPosition(pos);
  horn_->SetMute(!sfx);

  if (hornLeft_ > 0) {
    hornLeft_ -= Time::deltaTime();
    if (hornLeft_ <= 0) horn_->Stop();
  }
  // One tick each time the blink timer wraps.
  if (car_->indicatorsOn != CarController::Off && car_->indicatorTimer < lastIndicatorTimer_) {
    ++ticks_;
    if (tickClip_ && sfx) tick_->PlayOneShot(tickClip_, 0.7f);
  }
  lastIndicatorTimer_ = car_->indicatorTimer;
}

bool CarAudio::enginePlaying() const { return stream_ && stream_->IsPlaying() && synth_; }
bool CarAudio::hornPlaying() const { return horn_ && horn_->IsPlaying(); }

}  // namespace orv
