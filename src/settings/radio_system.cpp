#include "settings/radio_system.h"

#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/radio/stream_player.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "settings/sound_manager.h"

namespace orv {

namespace {
constexpr Color kPlayingGreen{0, 1, 0, 1};
constexpr Color kIdleWhite{1, 1, 1, 1};
}  // namespace

void RadioSystem::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  if (!gameObject()->parent()) DontDestroyOnLoad(gameObject());
}

void RadioSystem::Start() {
  if (instance.get() != this || !player) return;
  player->OnAudioStart.Add(this, &RadioSystem::AudioStarted);
  player->OnAudioEnd.Add(this, &RadioSystem::AudioEnded);
  player->OnPlaybackStart.Add(this, &RadioSystem::PlaybackStarted);
  player->OnPlaybackEnd.Add(this, &RadioSystem::PlaybackEnded);
  player->OnPlayTimeUpdate.Add(this, &RadioSystem::PlayTimeUpdated);
  player->OnError.Add(this, &RadioSystem::ErrorReported);
  player->OnProviderReady.Add(this, &RadioSystem::ProviderReady);
  handlersAdded_ = true;
  if (textError) textError->text.clear();
}

void RadioSystem::OnDestroy() {
  if (handlersAdded_ && player) {
    player->OnAudioStart.Remove(this, &RadioSystem::AudioStarted);
    player->OnAudioEnd.Remove(this, &RadioSystem::AudioEnded);
    player->OnPlaybackStart.Remove(this, &RadioSystem::PlaybackStarted);
    player->OnPlaybackEnd.Remove(this, &RadioSystem::PlaybackEnded);
    player->OnPlayTimeUpdate.Remove(this, &RadioSystem::PlayTimeUpdated);
    player->OnError.Remove(this, &RadioSystem::ErrorReported);
    player->OnProviderReady.Remove(this, &RadioSystem::ProviderReady);
  }
  handlersAdded_ = false;
}

void RadioSystem::RadioToggle() {
  if (!radioPop) return;
  if (!radioPop->activeSelf()) {
    radioPop->SetActive(true);
    return;
  }
  radioPop->SetActive(false);
  if (noInternet) noInternet->SetActive(false);
}

void RadioSystem::PlayRadio() {
  if (!player) return;
  if (!player->isInternetReachable()) {
    if (noInternet) noInternet->SetActive(true);
    return;
  }
  player->Play();
  // The radio replaces the game's music, and the setting records it.
  if (PlayerPrefs::GetInt("music", 1) == 1) {
    PlayerPrefs::SetInt("music", 0);
    if (SoundManager::instance) SoundManager::instance->StopMusic();
  }
}

void RadioSystem::StopRadio() {
  if (player) player->Stop();
}

bool RadioSystem::Playing() const { return player && player->isAudioPlaying(); }

void RadioSystem::ColourIcon() {
  if (radioImg) radioImg->color = Playing() ? kPlayingGreen : kIdleWhite;
}

void RadioSystem::ShowPlayingState() {
  ColourIcon();
  bool playing = Playing();
  if (stopButton) stopButton->SetActive(playing);
  if (playButton) playButton->SetActive(!playing);
}

void RadioSystem::AudioStarted() { ShowPlayingState(); }
void RadioSystem::AudioEnded() { ShowPlayingState(); }

void RadioSystem::PlaybackStarted(const RadioStation& station) {
  if (textError) textError->text.clear();
  if (textRadioStation) textRadioStation->text = station.name;
  ColourIcon();
}

void RadioSystem::PlaybackEnded(const RadioStation&) {
  if (textDownloadSize) textDownloadSize->text = StreamPlayer::FormatBytes(0);
  if (textRadioStation) textRadioStation->text = "???";
  ColourIcon();
}

void RadioSystem::PlayTimeUpdated(const RadioStation& station, float seconds) {
  int whole = static_cast<int>(seconds);
  if (whole == playtime) return;
  if (textDownloadSize) textDownloadSize->text = StreamPlayer::FormatBytes(station.totalDataSize);
  playtime = whole;
}

void RadioSystem::ErrorReported(const RadioStation&, const std::string& message) {
  if (textError) textError->text = message;
}

void RadioSystem::ProviderReady() {}

void RadioSystem::RegisterOps() {
  Ops::Method<RadioSystem>("RadioSystem.RadioToggle", &RadioSystem::RadioToggle);
  Ops::Method<RadioSystem>("RadioSystem.PlayRadio", &RadioSystem::PlayRadio);
  Ops::Method<RadioSystem>("RadioSystem.StopRadio", &RadioSystem::StopRadio);
}

}  // namespace orv
