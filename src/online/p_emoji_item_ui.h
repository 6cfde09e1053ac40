#pragma once
// One picture button of the emoji panel.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Button;
class Image;
class P_EmojiPanelUI;

class P_EmojiItemUI : public Component {
 public:
  Ref<Button> button;
  Ref<Image> image;
  int indexID = 0;
  Ref<P_EmojiPanelUI> panel;

  void Click();
  void Awake() override;
};

}  // namespace orv
