#include "modes/trigger_back.h"

#include "core/const.h"
#include "modes/game_manager_parking.h"
#include "platform/scene_physics/collider.h"

namespace orv {

namespace {
void Mark(Collider* other, bool inside) {
  GameManagerParking* manager = GameManagerParking::instance.get();
  if (manager && other && other->tag() == Const::PLAYER_TAG) manager->isBackColliding = inside;
}
}  // namespace

void TriggerBack::OnTriggerEnter(Collider* other) { Mark(other, true); }

void TriggerBack::OnTriggerExit(Collider* other) { Mark(other, false); }

}  // namespace orv
