#include "modes/trigger_front.h"

#include "modes/game_manager_parking.h"

namespace orv {

void TriggerFront::Mark(bool inside) {
  if (GameManagerParking* manager = GameManagerParking::instance.get())
    manager->isFrontColliding = inside;
}

}  // namespace orv
