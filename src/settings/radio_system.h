#pragma once
// The internet radio of the driving scenes: play and stop, whether it plays,
// the station's name, the data received and the last error, on a canvas of
// its own. Starting it turns the game's music setting off. One instance lives
// from the first scene that holds it until the player returns to the menu.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace orv {

class Image;
class Text;
class StreamPlayer;
struct RadioStation;

class RadioSystem : public Component {
 public:
  static inline Ref<RadioSystem> instance;

  Ref<StreamPlayer> player;
  Ref<GameObject> radioCanvas;  // shown and hidden by the scene managers
  Ref<GameObject> radioPop;
  Ref<GameObject> noInternet;
  Ref<Image> radioImg;
  Ref<GameObject> stopButton;
  Ref<GameObject> playButton;
  Ref<Text> textRadioStation;
  Ref<Text> textDownloadSize;
  Ref<Text> textError;
  int playtime = 0;

  void RadioToggle();
  void PlayRadio();
  void StopRadio();

  // Binds "RadioSystem.RadioToggle", "RadioSystem.PlayRadio" and
  // "RadioSystem.StopRadio" for buttons and scripts.
  static void RegisterOps();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AudioStarted();
  void AudioEnded();
  void PlaybackStarted(const RadioStation& station);
  void PlaybackEnded(const RadioStation& station);
  void PlayTimeUpdated(const RadioStation& station, float seconds);
  void ErrorReported(const RadioStation& station, const std::string& message);
  void ProviderReady();
  void ShowPlayingState();
  void ColourIcon();
  bool Playing() const;

  bool handlersAdded_ = false;
};

}  // namespace orv
