#include "online/p_emoji_panel_ui.h"

#include <string>

#include "online/p_emoji_db.h"
#include "online/p_emoji_item_ui.h"
#include "online/p_emoji_player.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace orv {

void P_EmojiPanelUI::Start() {
  Ref<P_EmojiPanelUI> self(this);
  if (Button* b = openButton.get())
    b->onClick.AddListener([self] {
      if (self) self->Toggle();
    });
  if (Button* b = closeButton.get())
    b->onClick.AddListener([self] {
      if (self) self->Close();
    });
  Build();
}

void P_EmojiPanelUI::Build() {
  for (auto& old : items)
    if (GameObject* go = old.get()) Destroy(go);
  items.clear();
  if (!itemTemplate) return;
  const auto& all = P_EmojiDB::Get().emojiItemsAll;
  for (size_t i = 0; i < all.size(); ++i) {
    GameObject* go = Instantiate(itemTemplate, itemParent ? itemParent.get() : gameObject());
    if (!go) continue;
    go->name = "Emoji" + std::to_string(i);
    go->SetActive(true);
    if (auto* item = go->GetComponent<P_EmojiItemUI>()) {
      item->indexID = static_cast<int>(i);
      item->panel = this;
      if (!item->image) item->image = go->GetComponent<Image>();
      if (Image* img = item->image.get()) img->sprite = all[i].sprite;
    }
    items.push_back(go);
  }
}

void P_EmojiPanelUI::Toggle() {
  if (GameObject* p = panel.get()) p->SetActive(!p->activeSelf());
}

void P_EmojiPanelUI::Close() {
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void P_EmojiPanelUI::SpawnEmoji(int index) {
  if (P_EmojiPlayer* player = P_EmojiPlayer::Local()) {
    player->SpawnEmoji(index);
  } else {
    Debug::LogWarning("emoji panel: no car of the local player");
  }
  Close();
}

void P_EmojiPanelUI::RegisterOps() {
  Ops::Method<P_EmojiPanelUI>("P_EmojiPanelUI.Toggle", &P_EmojiPanelUI::Toggle);
  Ops::Method<P_EmojiPanelUI>("P_EmojiPanelUI.Close", &P_EmojiPanelUI::Close);
  Ops::Method<P_EmojiPanelUI>("P_EmojiPanelUI.SpawnEmoji", &P_EmojiPanelUI::SpawnEmoji);
}

}  // namespace orv
