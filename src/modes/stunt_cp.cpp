#include "modes/stunt_cp.h"

#include "core/const.h"
#include "modes/game_manager_stunt.h"
#include "platform/core/game_object.h"
#include "platform/scene_physics/collider.h"

namespace orv {

void StuntCp::OnTriggerEnter(Collider* other) {
  if (!other || other->tag() != Const::PLAYER_TAG) return;
  if (GameManagerStunt* m = GameManagerStunt::instance.get()) {
    m->latestCp = this;
    m->PlayCpSound();
  }
  gameObject()->SetActive(false);
}

}  // namespace orv
