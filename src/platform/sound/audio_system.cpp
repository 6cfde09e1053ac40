#include "platform/sound/audio_system.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/sound/audio_listener.h"
#include "platform/sound/audio_source.h"

namespace orv {

namespace {
std::unique_ptr<AudioSystem>& Live() {
  static std::unique_ptr<AudioSystem> s;
  return s;
}
// Focus may change before the first sound is made.
bool& Focused() {
  static bool f = true;
  return f;
}
}  // namespace

AudioSystem::AudioSystem(const AudioEngineOptions& options)
    : engine_(std::make_unique<AudioEngine>(options)) {
  if (!Focused()) engine_->PauseAll();
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Install(const AudioEngineOptions& options) {
  auto& live = Live();
  if (!live) {
    live.reset(new AudioSystem(options));
    Engine::AddSystem(live.get());
  }
  return *live;
}

AudioSystem& AudioSystem::Ensure() {
  if (AudioSystem* s = Get()) return *s;
  AudioEngineOptions options;
  if (Application::isHeadless()) {
    options.backend = AudioBackend::Loopback;
    options.renderOnUpdate = true;
  }
  return Install(options);
}

AudioSystem* AudioSystem::Get() { return Live().get(); }

void AudioSystem::Shutdown() {
  auto& live = Live();
  if (!live) return;
  Engine::RemoveSystem(live.get());
  live.reset();
}

void AudioSystem::SetApplicationFocus(bool focused) {
  Focused() = focused;
  AudioSystem* s = Get();
  if (!s) return;
  if (focused)
    s->engine_->ResumeAll();
  else
    s->engine_->PauseAll();
}

void AudioSystem::AddSource(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::RemoveSource(AudioSource* s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void AudioSystem::PostLateUpdate() {
  if (AudioListener* l = AudioListener::current())
    engine_->SetListenerPose(l->transform().position(), l->transform().rotation());
  for (AudioSource* s : sources_) s->SyncPosition();
  engine_->Update(Time::unscaledDeltaTime());
}

}  // namespace orv
