#pragma once
// The parts of one button of the menu's level list. It has no behaviour of
// its own: the menu binds its button to LevelSelect.OpenLevel.
#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace orv {

class LevelButton : public Component {
 public:
  Image* lockImg = nullptr;
  Image* tickImg = nullptr;
  Button* btn = nullptr;
  Text* rewardText = nullptr;
};

}  // namespace orv
