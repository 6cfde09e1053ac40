#pragma once
// The look of the settings panels: music and effects switches, the language
// button with its two flags, the three control-type tiles and the three
// quality buttons, on two cards. One builder serves the menu, the driving
// scenes and the online scene; the buttons call the operations of the panel
// component by name ("SettingsMenu.Arrow", "SettingsGame.High", ...).
//
// SettingsPanel itself keeps the panel's labels in the selected language: it
// relabels them whenever it is shown and whenever the language changes.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace orv {

class MultiSettings;
class SettingsGame;
class UIManager;

class SettingsPanel : public Component {
 public:
  Ref<Toggle> music, effects;
  Ref<Image> languageImg, flagEN, flagTR;
  Ref<Image> arrowImg, sliderImg, steeringImg;
  Ref<Image> highImg, midImg, lowImg;

  // Hands the controls to a panel component.
  void Wire(SettingsGame& target) const;

  // Builds the controls into `panel` (about 1000 x 560 canvas units, its
  // title and back button at the top), bound to the operations of `opType`.
  static SettingsPanel* Build(GameObject* panel, const std::string& opType);
  // A driving scene's or the online scene's settings panel: the controls
  // built into `panel` and the panel component put on it.
  static SettingsGame* BuildForGame(GameObject* panel);
  static MultiSettings* BuildForMulti(GameObject* panel);
};

namespace menu_layout {
// The menu's settings panel, filling the registry's settings fields, and the
// always-active SettingsMenu that applies the stored settings on each visit.
void BuildSettingsPanel(GameObject* canvas, UIManager& ui);
}  // namespace menu_layout

}  // namespace orv
