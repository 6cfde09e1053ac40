#include "modes/pause_key.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/ops.h"

namespace orv {

void PauseKey::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  GameObject* panel = pausePanel.get();
  GameObject* button = pauseButton.get();
  if (panel && panel->activeInHierarchy())
    Ops::Call("Mode.Continue");
  else if (button && button->activeInHierarchy())
    Ops::Call("Mode.Pause");
}

}  // namespace orv
