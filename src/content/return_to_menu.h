#pragma once
// The way back from a scene to the menu (build index 0).
#include "platform/core/component.h"

namespace orv {

class ReturnToMenu : public Component {
 public:
  void MainMenu();
};

}  // namespace orv
