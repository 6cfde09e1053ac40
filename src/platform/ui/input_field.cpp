#include "platform/ui/input_field.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/text.h"

namespace orv {

namespace {
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
void PopUtf8(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

void InputField::SetText(const std::string& t, bool notify) {
  std::string v;
  // Keep whole characters within the limit.
  size_t count = 0;
  for (size_t i = 0; i < t.size();) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    v.append(t, i, len);
    i += len;
    ++count;
  }
  if (v == text_) return;
  text_ = v;
  if (notify) onValueChanged.Invoke(text_);
}

bool InputField::isFocused() const { return EventSystem::selected() == gameObject(); }

void InputField::Focus() {
  if (IsInteractable()) EventSystem::SetSelected(gameObject());
}

void InputField::EndEdit() {
  if (!isFocused()) return;
  EventSystem::SetSelected(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { Focus(); }

void InputField::Update() {
  if (!isFocused()) return;
  std::string t = text_;
  const std::string& typed = Input::inputString();
  if (!typed.empty()) t += typed;
  if (Input::GetKeyDown(KeyCode::Backspace)) PopUtf8(t);
  if (characterLimit > 0 && Utf8Length(t) > static_cast<size_t>(characterLimit)) {
    while (Utf8Length(t) > static_cast<size_t>(characterLimit)) PopUtf8(t);
  }
  SetText(t);
  if (Input::GetKeyDown(KeyCode::Return)) EndEdit();
}

void InputField::LateUpdate() {
  if (textComponent) {
    if (masked) {
      std::string dots;
      for (size_t n = Utf8Length(text_); n > 0; --n) dots += "\u2022";
      textComponent->text = dots;
    } else {
      textComponent->text = text_;
    }
  }
  if (placeholder) placeholder->SetEnabled(text_.empty() && !isFocused());
}

void InputField::OnDisable() { EndEdit(); }

}  // namespace orv
