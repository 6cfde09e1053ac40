#pragma once
// A text shown in the selected language: it keeps its key (and the English
// fallback) and writes the key's text whenever the language changes, and
// when it comes on again after a change it missed. Build labels with Bind
// instead of setting a translated string once:
//
//   LocalizedText::Bind(title, "mode.paused", "Paused");
//   LocalizedText::Bind(levelText, "mode.level", "Level", " 3");
#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Text;

class LocalizedText : public Component {
 public:
  std::string key;
  std::string fallback;  // shown while no table has the key
  std::string suffix;    // appended as it stands (numbers, counters)

  // Binds `text` to `key` (rebinding a text that has one), writes it now and
  // returns the text.
  static Text* Bind(Text* text, std::string key, std::string fallback, std::string suffix = "");
  // The label of a control (its child text), bound the same way; returns the control.
  template <class Control>
  static Control* BindLabelOf(Control* control, std::string key, std::string fallback) {
    if (control) BindChildLabel(control->gameObject(), std::move(key), std::move(fallback));
    return control;
  }

  void Relabel();
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void BindChildLabel(GameObject* go, std::string key, std::string fallback);
};

}  // namespace orv
