#include "modes/stunt_finish.h"

#include "core/const.h"
#include "modes/game_manager_stunt.h"
#include "platform/scene_physics/collider.h"

namespace orv {

namespace {
void Mark(Collider* other, bool inside) {
  GameManagerStunt* m = GameManagerStunt::instance.get();
  if (m && other && other->tag() == Const::PLAYER_TAG) m->isFinishTrigger = inside;
}
}  // namespace

void StuntFinish::OnTriggerEnter(Collider* other) { Mark(other, true); }

void StuntFinish::OnTriggerExit(Collider* other) { Mark(other, false); }

}  // namespace orv
