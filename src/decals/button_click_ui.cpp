#include "decals/button_click_ui.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace orv {

void ButtonClickUI::Start() {
  if (!button) return;
  Ref<ButtonClickUI> self(this);
  button->onClick.AddListener([self] {
    if (ButtonClickUI* b = self.get()) b->Click();
  });
}

void ButtonClickUI::Click() {
  for (auto& o : closes)
    if (o) o->SetActive(false);
  for (auto& o : opens)
    if (o) o->SetActive(true);
}

}  // namespace orv
