#include "modes/stunt_fall_trigger.h"

#include "core/const.h"
#include "modes/game_manager_stunt.h"
#include "platform/core/routine.h"
#include "platform/scene_physics/collider.h"

namespace orv {

void StuntFallTrigger::OnTriggerEnter(Collider* other) {
  if (!once || !other || other->tag() != Const::PLAYER_TAG) return;
  if (GameManagerStunt* m = GameManagerStunt::instance.get()) m->isFallDown = true;
  once = false;
  StartCoroutine(Rearm());
}

Routine StuntFallTrigger::Rearm() {
  co_await WaitForSeconds(kRearmSeconds);
  once = true;
}

}  // namespace orv
