#pragma once
// The menu scene's navigation: opening and closing the big panels, entering
// and leaving customisation and the engine-sound screen, and starting the
// driving scenes behind a loading bar. Every operation is bound to a button
// by name ("Menu.Play", "Menu.SelectMode" with a build index, ...).
#include <string>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/templates.h"

namespace orv {

class RectTransform;

class Menu : public Component {
 public:
  // The decal editor closed (BackDecal): whoever keeps the decals saves them.
  static inline CallbackList<> OnDecalEditorClosed;

  Template buyFirstCar;   // the first-car marketplace screen
  std::string moreGames;  // store page of the maker's other games
  Ref<GameObject> engineSoundController;

  // Big panels.
  void Play();
  void Settings();
  void GooglePlay();
  void Gift();
  void SkillLevel();
  void OpenMulti();
  void BackPlay();
  void BackSettings();
  void BackGift();
  void BackGoogle();
  void BackSkillLevel();
  void OtherGames();

  // Customisation entry and exit.
  void CustomizeMenu();
  void BackCustomize();
  void BackSpoiler();
  void BackCarColor();
  void BackSticker();
  void BackExhaust();
  void BackRim();
  void BackHood();
  void BackWindowColor();
  void BackGrill();
  void BackBaggage();
  void BackPlate();
  void BackWindowText();
  void BackCamber();
  void BackSuspension();
  void BackDecal();

  // Engine-sound screen.
  void OpenEngineSound();
  void BackEngineSound();

  // Starts the scene with build index i; modes 1, 2, 3 and 7 play their
  // highest unlocked level.
  void SelectMode(int i);

  void Start() override;

  // Binds every operation above to its name.
  static void RegisterOps();

 private:
  Routine LoadScene(int index);
  void BackKindPanel(RectTransform* panel);
  static void ButtonSound();
  static void InterstitialAd();
  static void InterstitialAdHalfTheTime();
};

}  // namespace orv
