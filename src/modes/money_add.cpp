#include "modes/money_add.h"

#include "core/const.h"
#include "platform/core/game_object.h"
#include "platform/scene_physics/collider.h"

namespace orv {

void MoneyAdd::Start() { once = true; }

void MoneyAdd::OnTriggerEnter(Collider* other) {
  if (!other || other->tag() != Const::PLAYER_TAG || !once) return;
  if (!OnMoneyAdd.empty()) OnMoneyAdd.Raise();
  once = false;
  gameObject()->SetActive(false);
}

}  // namespace orv
