#include "online/p_emoji_item_ui.h"

#include <string>

#include "online/p_emoji_panel_ui.h"
#include "platform/core/debug.h"
#include "platform/ui/button.h"

namespace orv {

void P_EmojiItemUI::Awake() {
  if (!button) button = GetComponent<Button>();
  if (Button* b = button.get()) {
    Ref<P_EmojiItemUI> self(this);
    b->onClick.AddListener([self] {
      if (self && self->isActiveAndEnabled()) self->Click();
    });
  }
}

void P_EmojiItemUI::Click() {
  Debug::Log("emoji picked: " + std::to_string(indexID));
  if (P_EmojiPanelUI* p = panel.get()) p->SpawnEmoji(indexID);
}

}  // namespace orv
