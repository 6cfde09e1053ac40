#include "core/rotate_ui.h"

#include "platform/core/game_object.h"
#include "platform/core/tween.h"

namespace orv {

void RotateUI::OnEnable() {
  Tween::RotateAround(gameObject(), Vector3::forward(), 360.0f, time).SetLoopRestart();
}

void RotateUI::OnDisable() { Tween::Cancel(gameObject()); }

}  // namespace orv
