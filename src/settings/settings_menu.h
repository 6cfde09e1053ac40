#pragma once
// The settings panel of the menu scene. The panel's builder hands it its
// switches and images; it picks the language on the very first start from
// the device's language, applies the stored settings once per menu visit and
// sounds every press.
#include "settings/settings_game.h"

namespace orv {

class SettingsMenu : public SettingsGame {
 public:
  static constexpr const char* kDefaultLanguageKey = "defaultLanguage";

  // First start only (no "defaultLanguage" stored): "language" = 1 on a
  // Turkish device, 0 otherwise, then "defaultLanguage" = 1.
  void SetDeafultLanguage();
  // The first start picks the device's language; the menu runs this before it
  // builds its labels so they come out in that language at once.
  static void ChooseFirstStartLanguage();

  void Start() override;

  static void RegisterOps() { RegisterOpsFor<SettingsMenu>("SettingsMenu"); }

 protected:
  void ButtonSound() override;
  bool appliesOnEnable() const override { return false; }
};

}  // namespace orv
