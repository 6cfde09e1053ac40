#pragma once
#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace orv {

// The engine's own check scene: a button that counts its clicks, a spinning
// object and a panel with Turkish text.
class DemoCounter : public Component {
 public:
  Text* label = nullptr;
  int clicks = 0;
  void Click();
};

}  // namespace orv
