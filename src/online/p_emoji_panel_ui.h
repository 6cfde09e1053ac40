#pragma once
// The emoji panel of the online scene: one picture button per emoji of the
// list; tapping one pops it above the local player's car and closes the
// panel.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/templates.h"

namespace orv {

class Button;
class GameObject;

class P_EmojiPanelUI : public Component {
 public:
  Ref<Button> openButton, closeButton;
  Ref<GameObject> panel;
  // One picture button (with a P_EmojiItemUI), built once per emoji under
  // itemParent.
  Template itemTemplate;
  Ref<GameObject> itemParent;
  std::vector<Ref<GameObject>> items;

  // Rebuilds the items from the emoji list, in its order.
  void Build();
  void Toggle();
  void Close();
  void SpawnEmoji(int index);

  void Start() override;
  static void RegisterOps();
};

}  // namespace orv
