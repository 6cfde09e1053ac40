#include "garage/ui_manager.h"

#include "platform/core/game_object.h"

namespace orv {

void UIManager::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

}  // namespace orv
