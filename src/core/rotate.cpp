#include "core/rotate.h"

#include "platform/core/game_object.h"
#include "platform/core/tween.h"

namespace orv {

void Rotate::Start() {
  Tween::RotateAround(gameObject(), Vector3::up(), 360.0f, 2.5f).SetLoopRestart();
}

}  // namespace orv
