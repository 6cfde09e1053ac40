#include "modes/trigger_front.h"

#include "core/const.h"
#include "modes/game_manager_parking.h"
#include "platform/scene_physics/collider.h"

namespace orv {

namespace {
void Mark(Collider* other, bool inside) {
  GameManagerParking* manager = GameManagerParking::instance.get();
  if (manager && other && other->tag() == Const::PLAYER_TAG) manager->isFrontColliding = inside;
}
}  // namespace

void TriggerFront::OnTriggerEnter(Collider* other) { Mark(other, true); }

void TriggerFront::OnTriggerExit(Collider* other) { Mark(other, false); }

}  // namespace orv
