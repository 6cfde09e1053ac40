#include "platform/sound/audio_listener.h"

#include <algorithm>

namespace orv {

std::vector<AudioListener*>& AudioListener::Enabled() {
  static std::vector<AudioListener*> v;
  return v;
}

void AudioListener::OnEnable() { Enabled().push_back(this); }

void AudioListener::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

AudioListener* AudioListener::current() {
  auto& v = Enabled();
  return v.empty() ? nullptr : v.back();
}

}  // namespace orv
