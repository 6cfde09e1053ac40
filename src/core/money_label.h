#pragma once
// A text that shows the player's money: it follows the save manager's money
// announcements while it is enabled, animating rises and falls.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Text;

class MoneyLabel : public Component {
 public:
  // The text to write; the object's own Text when unset.
  Ref<Text> text;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void MoneyChanged(int money, int before);
  Text* Target();
};

}  // namespace orv
