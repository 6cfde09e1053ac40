#include "modes/trigger_back.h"

#include "modes/game_manager_parking.h"

namespace orv {

void TriggerBack::Mark(bool inside) {
  if (GameManagerParking* manager = GameManagerParking::instance.get())
    manager->isBackColliding = inside;
}

}  // namespace orv
