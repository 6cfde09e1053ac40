#pragma once
// Panel switching on a button: a click hides every object of `closes`, then
// shows every object of `opens`.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Button;

class ButtonClickUI : public Component {
 public:
  Ref<Button> button;
  std::vector<Ref<GameObject>> opens, closes;

  void Start() override;
  void Click();
};

}  // namespace orv
