#pragma once
// Starts the menu music on each menu visit while the "music" preference is on.
#include "platform/core/component.h"

namespace orv {

class MenuMusicStarter : public Component {
 public:
  void Start() override;
};

}  // namespace orv
