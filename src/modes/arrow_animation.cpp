#include "modes/arrow_animation.h"

#include "core/const.h"
#include "platform/core/game_object.h"
#include "platform/core/tween.h"
#include "platform/scene_physics/collider.h"

namespace orv {

void ArrowAnimation::Start() {
  if (gameObject()->children().empty()) return;
  GameObject* arrow = gameObject()->children().front().get();
  Vector3 up = arrow->transform().localPosition();
  up.y = kHeight;
  Tween::MoveLocal(arrow, up, kBob).SetEase(Ease::InOutSine).SetLoopPingPong();
  Tween::RotateAround(arrow, Vector3::up(), 360, kTurn).SetLoopRestart();
}

void ArrowAnimation::OnTriggerEnter(Collider* other) {
  if (other && other->tag() == Const::PLAYER_TAG) Destroy(gameObject());
}

}  // namespace orv
