#pragma once
#include <string>

#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace orv {

class Text;

// Single-line text entry: a click focuses it, typed text is appended,
// Backspace deletes, Return (or a click elsewhere) ends the edit.
class InputField : public Selectable, public PointerClickHandler {
 public:
  Text* textComponent = nullptr;
  Text* placeholder = nullptr;
  int characterLimit = 0;  // 0: none, counted in characters (not bytes)
  bool masked = false;     // shows a dot per character (passwords); text() keeps the typing
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t, bool notify = true);
  bool isFocused() const;
  void Focus();
  void EndEdit();

  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  std::string text_;
};

}  // namespace orv
