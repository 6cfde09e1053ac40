#pragma once
// The settings panel of the single-player driving scenes, and the rules every
// settings panel shares: music and effects switches, language, control type
// and quality, all kept in the preferences store.
//
// The switches decide from the stored value, never from the panel's own
// state, so a choice made in one scene holds in every other. The stored
// settings are applied on the first frame and each time the panel is enabled
// again. The menu and online panels derive from this one and change when they
// apply, whether applying sets the control type and whether a press sounds.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ops.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"

namespace orv {

class SettingsGame : public Component {
 public:
  // On-markers of the two switches.
  Ref<Toggle> tMusic, tEffect;
  Ref<Image> languageImg, arrowImg, sliderImg, steeringImg, highImg, midImg, lowImg;
  // The two flags; the language button shows the one of the selected language.
  Ref<Image> flagEN, flagTR;

  int controlIndex = 1;
  int languageIndex = 0;
  int qualityIndex = 0;

  static constexpr Color grey = Color::FromBytes(200, 200, 200, 255);
  static constexpr Color green = Color::FromBytes(167, 195, 0, 255);

  void MusicToggle();
  void SoundToggle();
  void Arrow();
  void Steering();
  void Slider();
  void High();
  void Medium();
  void Low();
  void SelectLanguage();

  // Applies every stored choice to the sound manager, the localisation
  // service, the car package and this panel's markers and images.
  void SetUserPrefs();

  void OnEnable() override;
  void Start() override;

  // Binds "<type>.MusicToggle" ... "<type>.SelectLanguage" to the live T.
  template <class T>
  static void RegisterOpsFor(const std::string& type) {
    const std::pair<const char*, void (T::*)()> ops[] = {
        {"MusicToggle", &T::MusicToggle},
        {"SoundToggle", &T::SoundToggle},
        {"Arrow", &T::Arrow},
        {"Steering", &T::Steering},
        {"Slider", &T::Slider},
        {"High", &T::High},
        {"Medium", &T::Medium},
        {"Low", &T::Low},
        {"SelectLanguage", &T::SelectLanguage},
    };
    for (const auto& [name, fn] : ops) Ops::Method<T>(type + "." + name, fn);
  }
  static void RegisterOps() { RegisterOpsFor<SettingsGame>("SettingsGame"); }

 protected:
  // Played at the end of every operation; silent in the driving scenes.
  virtual void ButtonSound() {}
  // Whether applying the stored settings also sets the car's control type.
  virtual bool appliesControlType() const { return true; }
  // Whether the stored settings are applied again on every enable.
  virtual bool appliesOnEnable() const { return true; }

  void ColorControls(int index);
  void ColorQuality(int index);
  void ShowFlag(int index);

 private:
  void ChooseControl(int index);
  void ChooseQuality(int index);
  bool started_ = false;
};

}  // namespace orv
