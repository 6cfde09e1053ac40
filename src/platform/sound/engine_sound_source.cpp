#include "platform/sound/engine_sound_source.h"

#include "platform/audio/audio_stream.h"
#include "platform/audio/engine_sound_pack.h"
#include "platform/sound/audio_system.h"

namespace orv {

namespace {
constexpr int kSampleRate = 44100;
}  // namespace

EngineSoundSource::EngineSoundSource()
    : synth_(std::make_unique<EngineSoundSynth>(EngineSoundPackAt(0), kSampleRate, 11)) {}
EngineSoundSource::~EngineSoundSource() = default;

void EngineSoundSource::Start() {
  synth_->SetPack(EngineSoundPackAt(pack));
  AudioStreamFormat fmt;
  fmt.channels = 1;
  fmt.sampleRate = kSampleRate;
  stream_ = std::make_unique<AudioStream>(AudioSystem::Ensure().engine(), fmt);
  stream_->SetGenerator([this](std::span<int16_t> out) { synth_->Render(out); });
  stream_->SetSpatialBlend(0);
  stream_->SetVolume(volume);
  started_ = true;
  if (isActiveAndEnabled()) stream_->Play();
}

void EngineSoundSource::OnEnable() {
  if (started_) stream_->Play();
}

void EngineSoundSource::OnDisable() {
  if (started_) stream_->Stop();
}

void EngineSoundSource::Update() {
  if (stream_) stream_->SetVolume(volume);
}

void EngineSoundSource::OnDestroy() { stream_.reset(); }

bool EngineSoundSource::playing() const { return stream_ && stream_->IsPlaying(); }

}  // namespace orv
